-- Dictionary database: every direction's headwords and entries. Read only at
-- run time, and only through the procedures at the end.

-- One row per direction: the caption an added dictionary is titled with in a
-- combined entry, and the source attribution returned beside every entry.
CREATE TABLE DICT_SOURCE (
    DICT_TYPE    INTEGER NOT NULL,
    TITLE        VARCHAR(127) CHARACTER SET UNICODE_FSS NOT NULL,
    ATTRIBUTION  BLOB SUB_TYPE TEXT CHARACTER SET UNICODE_FSS,
    CONSTRAINT PK_DICT_SOURCE PRIMARY KEY (DICT_TYPE)
);

-- WORD_NAME is the headword exactly as listed and looked up again.
-- LIST_KEY orders the list: for the Pali directions the letters coded in the
-- order of the Pali alphabet, for the others the headword lower-cased and
-- decomposed, so each accented letter follows its base letter; either way
-- every prefix is one index range.
-- It is cut to 255 characters to keep the index key within its size limit;
-- WORD_NAME orders headwords that agree that far.
-- LOOKUP_KEY is the headword in the look-up spelling, compared without case.
CREATE TABLE DICT_WORD (
    DICT_TYPE     INTEGER NOT NULL,
    WORD_NAME     VARCHAR(255) CHARACTER SET UNICODE_FSS NOT NULL,
    LIST_KEY      VARCHAR(255) CHARACTER SET UNICODE_FSS NOT NULL,
    LOOKUP_KEY    VARCHAR(255) CHARACTER SET UTF8 NOT NULL COLLATE UNICODE_CI,
    WORD_CONTENT  BLOB SUB_TYPE TEXT CHARACTER SET UNICODE_FSS,
    CONSTRAINT PK_DICT_WORD PRIMARY KEY (DICT_TYPE, WORD_NAME)
);

CREATE INDEX IX_DICT_WORD_LIST ON DICT_WORD (DICT_TYPE, LIST_KEY, WORD_NAME);
CREATE DESCENDING INDEX IX_DICT_WORD_LIST_DESC ON DICT_WORD (DICT_TYPE, LIST_KEY, WORD_NAME);
CREATE INDEX IX_DICT_WORD_LOOKUP ON DICT_WORD (DICT_TYPE, LOOKUP_KEY);

-- The inflected and sandhi forms of the Pali-English index, in the
-- Pali-Vietnamese spelling, each leading to the Pali-Vietnamese headwords of
-- its lemmas in the index's order. Forms that are such headwords themselves
-- are left out: they are looked up directly.
-- RELATION 0: WORD_NAME is a lemma of the form (or a word a sandhi form
-- joins). When no lemma has an entry, a word of the lemma's family has:
-- 1 the word it is built on (LEMMA without a prefix or suffix), 2 one of the
-- words it is compounded of, 3 a verb of the same stem. LEMMA is then the
-- lemma without an entry and CONSTRUCTION how the lemma is built, both in the
-- Pali-Vietnamese spelling.
CREATE TABLE DICT_FORM (
    FORM          VARCHAR(255) CHARACTER SET UTF8 NOT NULL COLLATE UNICODE_CI,
    RANK          SMALLINT NOT NULL,
    WORD_NAME     VARCHAR(255) CHARACTER SET UNICODE_FSS NOT NULL,
    RELATION      SMALLINT DEFAULT 0 NOT NULL,
    LEMMA         VARCHAR(255) CHARACTER SET UNICODE_FSS,
    CONSTRUCTION  VARCHAR(255) CHARACTER SET UNICODE_FSS,
    CONSTRAINT PK_DICT_FORM PRIMARY KEY (FORM, RANK)
);

SET TERM ^ ;

-- The Pali-English index writes the niggahita as ṁ, the Pali-Vietnamese
-- dictionary and the canon texts as ṃ: a word is looked up in the spelling of
-- the dictionary asked.
CREATE FUNCTION FN_LOOKUP_SPELLING (A_DICT INTEGER, A_WORD VARCHAR(255) CHARACTER SET UNICODE_FSS)
RETURNS VARCHAR(255) CHARACTER SET UNICODE_FSS
AS
BEGIN
    IF (A_DICT = 8) THEN
        RETURN REPLACE(REPLACE(A_WORD, 'ṃ', 'ṁ'), 'Ṃ', 'Ṁ');
    IF (A_DICT = 5) THEN
        RETURN REPLACE(REPLACE(A_WORD, 'ṁ', 'ṃ'), 'Ṁ', 'Ṃ');
    RETURN A_WORD;
END^

-- The headwords of one direction in list order. The window filters the result
-- by prefix, which a procedure cannot see; so that a prefix does not make the
-- engine walk every headword before it, the data module names the prefix's
-- LIST_KEY in the transaction context just before it opens the list. The hint
-- is used once and only narrows the scan to rows the filter can match. The
-- plans walk the list index in order, so the first rows come without a sort,
-- and without first marking every row under a short prefix.
CREATE PROCEDURE SP_GET_LIST_WORDS (A_DICT INTEGER)
RETURNS (
    WORD_NAME  VARCHAR(255) CHARACTER SET UNICODE_FSS,
    DICT_TYPE  INTEGER)
AS
DECLARE PREFIX VARCHAR(255) CHARACTER SET UNICODE_FSS;
BEGIN
    PREFIX = RDB$GET_CONTEXT('USER_TRANSACTION', 'DICT_LIST_PREFIX');
    IF (PREFIX IS NOT NULL) THEN
        RDB$SET_CONTEXT('USER_TRANSACTION', 'DICT_LIST_PREFIX', NULL);
    IF (COALESCE(PREFIX, '') = '') THEN
        FOR SELECT W.WORD_NAME, W.DICT_TYPE
            FROM DICT_WORD W
            WHERE W.DICT_TYPE = :A_DICT
            PLAN (W ORDER IX_DICT_WORD_LIST)
            ORDER BY W.DICT_TYPE, W.LIST_KEY, W.WORD_NAME
            INTO :WORD_NAME, :DICT_TYPE
        DO
            SUSPEND;
    ELSE
        FOR SELECT W.WORD_NAME, W.DICT_TYPE
            FROM DICT_WORD W
            WHERE W.DICT_TYPE = :A_DICT AND W.LIST_KEY STARTING WITH :PREFIX
            PLAN (W ORDER IX_DICT_WORD_LIST)
            ORDER BY W.DICT_TYPE, W.LIST_KEY, W.WORD_NAME
            INTO :WORD_NAME, :DICT_TYPE
        DO
            SUSPEND;
END^

-- The headwords of one direction on either side of one of them, so that the
-- list can open on a headword without reading every row before it: from the
-- headword on in list order (A_BEFORE 0), or the rows before it, nearest first
-- (A_BEFORE 1). Nothing when the headword is not in the direction.
-- The plans only walk the index, which starts the walk at the headword's key;
-- a bitmap of the same index as well would first mark every row of the range
-- (all of a large direction before a late headword) before the first row came.
CREATE PROCEDURE SP_GET_LIST_WORDS_AROUND (
    A_DICT    INTEGER,
    A_WORD    VARCHAR(255) CHARACTER SET UNICODE_FSS,
    A_BEFORE  SMALLINT)
RETURNS (
    WORD_NAME  VARCHAR(255) CHARACTER SET UNICODE_FSS,
    DICT_TYPE  INTEGER)
AS
DECLARE KEY VARCHAR(255) CHARACTER SET UNICODE_FSS;
BEGIN
    SELECT W.LIST_KEY FROM DICT_WORD W WHERE W.DICT_TYPE = :A_DICT AND W.WORD_NAME = :A_WORD INTO :KEY;
    IF (ROW_COUNT = 0) THEN
        EXIT;
    IF (A_BEFORE = 0) THEN
        FOR SELECT W.WORD_NAME, W.DICT_TYPE
            FROM DICT_WORD W
            WHERE W.DICT_TYPE = :A_DICT AND W.LIST_KEY >= :KEY
              AND (W.LIST_KEY > :KEY OR W.WORD_NAME >= :A_WORD)
            PLAN (W ORDER IX_DICT_WORD_LIST)
            ORDER BY W.DICT_TYPE, W.LIST_KEY, W.WORD_NAME
            INTO :WORD_NAME, :DICT_TYPE
        DO
            SUSPEND;
    ELSE
        FOR SELECT W.WORD_NAME, W.DICT_TYPE
            FROM DICT_WORD W
            WHERE W.DICT_TYPE = :A_DICT AND W.LIST_KEY <= :KEY
              AND (W.LIST_KEY < :KEY OR W.WORD_NAME < :A_WORD)
            PLAN (W ORDER IX_DICT_WORD_LIST_DESC)
            ORDER BY W.DICT_TYPE DESC, W.LIST_KEY DESC, W.WORD_NAME DESC
            INTO :WORD_NAME, :DICT_TYPE
        DO
            SUSPEND;
END^

-- The entry of one listed headword. With MULTI_DICT 1 the same word's entry in
-- the companion direction (same source language, the other target language)
-- follows under a title line, without its repeated headword line.
CREATE PROCEDURE SP_GET_WORD_CONTENT (
    DICT_TYPE   INTEGER,
    WORD_NAME   VARCHAR(255) CHARACTER SET UNICODE_FSS,
    MULTI_DICT  SMALLINT)
RETURNS (
    WORD_CONTENT    BLOB SUB_TYPE TEXT CHARACTER SET UNICODE_FSS,
    WORD_CONTENT_2  BLOB SUB_TYPE TEXT CHARACTER SET UNICODE_FSS)
AS
DECLARE COMPANION INTEGER;
DECLARE COMPANION_TITLE VARCHAR(127) CHARACTER SET UNICODE_FSS;
DECLARE COMPANION_CONTENT BLOB SUB_TYPE TEXT CHARACTER SET UNICODE_FSS;
DECLARE LOOKUP VARCHAR(255) CHARACTER SET UTF8 COLLATE UNICODE_CI;
DECLARE BREAK_AT INTEGER;
BEGIN
    SELECT W.WORD_CONTENT
        FROM DICT_WORD W
        WHERE W.DICT_TYPE = :DICT_TYPE AND W.WORD_NAME = :WORD_NAME
        INTO :WORD_CONTENT;
    IF (ROW_COUNT = 0) THEN
        EXIT;
    SELECT S.ATTRIBUTION FROM DICT_SOURCE S WHERE S.DICT_TYPE = :DICT_TYPE INTO :WORD_CONTENT_2;

    COMPANION = DECODE(DICT_TYPE, 1, 7, 2, 6, 5, 8, 6, 2, 7, 1, 8, 5);
    IF (MULTI_DICT = 1 AND COMPANION IS NOT NULL) THEN
    BEGIN
        LOOKUP = FN_LOOKUP_SPELLING(COMPANION, WORD_NAME);
        SELECT FIRST 1 W.WORD_CONTENT
            FROM DICT_WORD W
            WHERE W.DICT_TYPE = :COMPANION AND W.LOOKUP_KEY = :LOOKUP
            ORDER BY IIF(W.WORD_NAME = :WORD_NAME, 0, 1), W.WORD_NAME
            INTO :COMPANION_CONTENT;
        IF (ROW_COUNT > 0) THEN
        BEGIN
            SELECT S.TITLE FROM DICT_SOURCE S WHERE S.DICT_TYPE = :COMPANION INTO :COMPANION_TITLE;
            IF (COMPANION_CONTENT STARTING WITH '@') THEN
            BEGIN
                BREAK_AT = POSITION(ASCII_CHAR(10) IN COMPANION_CONTENT);
                COMPANION_CONTENT = IIF(BREAK_AT = 0, '', SUBSTRING(COMPANION_CONTENT FROM BREAK_AT + 1));
            END
            WORD_CONTENT = WORD_CONTENT || ASCII_CHAR(10) || '#' || COALESCE(COMPANION_TITLE, '')
                || ASCII_CHAR(10) || COMPANION_CONTENT;
        END
    END
    SUSPEND;
END^

-- 1 when the word is a headword of the direction, in any letter case.
CREATE PROCEDURE sp_check_word (
    TYPE_DICT  INTEGER,
    A_WORD     VARCHAR(8000) CHARACTER SET UNICODE_FSS)
RETURNS (RESULT SMALLINT)
AS
DECLARE LOOKUP VARCHAR(255) CHARACTER SET UTF8 COLLATE UNICODE_CI;
BEGIN
    RESULT = 0;
    IF (CHAR_LENGTH(A_WORD) <= 255) THEN
    BEGIN
        LOOKUP = FN_LOOKUP_SPELLING(TYPE_DICT, A_WORD);
        IF (EXISTS(SELECT 1 FROM DICT_WORD W WHERE W.DICT_TYPE = :TYPE_DICT AND W.LOOKUP_KEY = :LOOKUP)) THEN
            RESULT = 1;
    END
    SUSPEND;
END^

-- The Pali-Vietnamese headwords an inflected or sandhi form belongs to, or
-- that its lemma's family leads to, and how (the columns of DICT_FORM).
CREATE PROCEDURE SP_GET_FORM_HEADWORDS (A_FORM VARCHAR(8000) CHARACTER SET UNICODE_FSS)
RETURNS (
    WORD_NAME     VARCHAR(255) CHARACTER SET UNICODE_FSS,
    RELATION      SMALLINT,
    LEMMA         VARCHAR(255) CHARACTER SET UNICODE_FSS,
    CONSTRUCTION  VARCHAR(255) CHARACTER SET UNICODE_FSS)
AS
DECLARE LOOKUP VARCHAR(255) CHARACTER SET UTF8 COLLATE UNICODE_CI;
BEGIN
    IF (CHAR_LENGTH(A_FORM) <= 255) THEN
    BEGIN
        LOOKUP = FN_LOOKUP_SPELLING(5, A_FORM);
        FOR SELECT F.WORD_NAME, F.RELATION, F.LEMMA, F.CONSTRUCTION
            FROM DICT_FORM F
            WHERE F.FORM = :LOOKUP
            ORDER BY F.RANK
            INTO :WORD_NAME, :RELATION, :LEMMA, :CONSTRUCTION
        DO
            SUSPEND;
    END
END^

-- The longest beginning of a Pali word, shorter than the word and at least
-- MIN_LENGTH characters, that is a known form: a Pali-Vietnamese headword
-- (DICT_TYPE 5), a form leading to one (5), or a Pali-English form (8).
-- No row when there is none.
CREATE PROCEDURE SP_GET_KNOWN_PREFIX (A_WORD VARCHAR(8000) CHARACTER SET UNICODE_FSS, MIN_LENGTH INTEGER)
RETURNS (WORD_NAME VARCHAR(255) CHARACTER SET UNICODE_FSS, DICT_TYPE INTEGER)
AS
DECLARE N INTEGER;
DECLARE LOOKUP VARCHAR(255) CHARACTER SET UTF8 COLLATE UNICODE_CI;
BEGIN
    N = MINVALUE(CHAR_LENGTH(A_WORD) - 1, 255);
    WHILE (N >= MIN_LENGTH) DO
    BEGIN
        WORD_NAME = SUBSTRING(A_WORD FROM 1 FOR N);
        LOOKUP = FN_LOOKUP_SPELLING(5, WORD_NAME);
        IF (EXISTS(SELECT 1 FROM DICT_WORD W WHERE W.DICT_TYPE = 5 AND W.LOOKUP_KEY = :LOOKUP)
            OR EXISTS(SELECT 1 FROM DICT_FORM F WHERE F.FORM = :LOOKUP)) THEN
        BEGIN
            DICT_TYPE = 5;
            SUSPEND;
            EXIT;
        END
        LOOKUP = FN_LOOKUP_SPELLING(8, WORD_NAME);
        IF (EXISTS(SELECT 1 FROM DICT_WORD W WHERE W.DICT_TYPE = 8 AND W.LOOKUP_KEY = :LOOKUP)) THEN
        BEGIN
            DICT_TYPE = 8;
            SUSPEND;
            EXIT;
        END
        N = N - 1;
    END
END^

SET TERM ; ^
