export const DEF_PALI={
 "Cyb": "u masc|masc|√bhikkh+u|bhikkh|bhikkhu",
 "4iU": "|ind||-|evaṁ 1",
 "4iV": "|ind|eva+ṁ\nevaṁ|-|evaṁ 2",
 "Bl1": "a masc|masc||biḷāl|biḷāla",
 "broken line without a value",
}
