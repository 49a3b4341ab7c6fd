export const INDEX=
{
 "bhikkhu": "Cyb",
 "bhikkhave": "CyK,Cyb",
 "bhikkhuno": "Cyb,Cz7",
 "saṅghassa": "EpB,EpC",
 "āpattiṁ": "35W",
 "vuttaṁ": "IDb",
 "kalandaputto": "K1a",
 "bhagavā": "Bg1",
 "bhagavato": "Bg1",
 "etaṁ": "Et1",
 "atthaṁ": "At1",
 "etamatthaṁ": "Sx1",
 "paṭijānāmi": "Pj1",
 "manasikarohi": "Mk1",
 "manasikaroti": "Mk1",
}
