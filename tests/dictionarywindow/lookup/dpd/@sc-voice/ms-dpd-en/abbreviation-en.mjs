export const ABBREVIATIONS = {
  "ind": {
    "abbreviation": "ind",
    "meaning": "indeclinable",
    "explanation": ""
  },
  "masc": {
    "abbreviation": "masc",
    "meaning": "masculine noun",
    "explanation": ""
  }
}
