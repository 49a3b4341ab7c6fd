export const DEF_LANG={
 "Cyb": "monk; monastic; mendicant||beggar",
 "CyK": "monks||",
 "Cz7": "for a monk; to the monastic||",
 "EpB": "community; fellowship; monastic order||",
 "EpC": "group; crowd; mass||",
 "35W": "(vinaya) offence; wrongdoing; transgression||",
 "IDb": "said; told; spoken; mentioned||",
 "K1a": "son of Kalanda||",
 "Bg1": "the Blessed One; the Buddha||",
 "Et1": "this; that||",
 "At1": "meaning; sense||",
 "Sx1": "this matter||",
}
