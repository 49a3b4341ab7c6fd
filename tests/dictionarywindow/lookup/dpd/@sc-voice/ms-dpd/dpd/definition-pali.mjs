export const DEF_PALI={
 "Cyb": "u masc|masc|√bhikkh+u|bhikkh|bhikkhu",
 "CyK": "u masc|masc|√bhikkh+u+ave|!bhikkh|bhikkhave",
 "Cz7": "u masc|masc|√bhikkh+u+uno|!bhikkh|bhikkhuno 1",
 "EpB": "a masc|masc|saṁ+√ghaṭ+a|saṅgh|saṅgha 1",
 "EpC": "a masc|masc|saṁ+√ghaṭ+a|saṅgh|saṅgha 2",
 "35W": "i fem|fem|ā+√pad+ti|āpatt|āpatti 2",
 "IDb": "a pp|pp|√vac > vuc+ta|vutt|vutta 2.1",
 "K1a": "a masc|masc|kalanda+putta|kalandaputt|kalandaputta",
 "Bg1": "ant masc|masc|bhaga+vant|bhagav|bhagavant",
 "Et1": "|pron||et|eta",
 "At1": "a masc|masc|√ar+tha|atth|attha 1",
 "Sx1": "|sandhi|etaṁ+atthaṁ|-|etamatthaṁ",
}
