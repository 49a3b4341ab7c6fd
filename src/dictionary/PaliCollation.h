#pragma once

#include <QString>

// The list key of a Pali headword: its letters in the order of the Pali
// alphabet (a ā i ī u ū e o k kh g gh ṅ c ch j jh ñ ṭ ṭh ḍ ḍh ṇ t th d dh n p
// ph b bh m y r l v s h ḷ ṃ), compared as plain text. An aspirate is its stop
// followed by a mark that sorts after every letter, so every word in kh comes
// after every word in k, and the key of a beginning of a word is a beginning
// of the word's key. Characters outside the alphabet keep their place among
// themselves.
QString PaliListKey(const QString &word);
