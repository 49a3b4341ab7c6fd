export const DEF_LANG={
 "Cyb": "monk; monastic; mendicant||beggar",
 "4iU": "thus; in this way||",
 "4iV": "|yes (unreviewed)|",
 "Bl1": "cat; (zool) feline||",
}
