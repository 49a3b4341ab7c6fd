export const INDEX=
{
 "bhikkhu": "Cyb",
 "bhikkhave": "Cyb",
 "evaṁ": "4iU,4iV",
 "biḷālo": "Bl1",
}
