-- User database: the reader's marks and the units they refer to.
CREATE TABLE SUTTA_LIST (
    NIK_SUT        INTEGER NOT NULL,
    NIC_SUT        INTEGER NOT NULL,
    NAME_SUT_VIE   VARCHAR(127) CHARACTER SET UNICODE_FSS,
    NAME_SUT_PAL   VARCHAR(127) CHARACTER SET UNICODE_FSS,
    NAME_SUT_ENG   VARCHAR(127) CHARACTER SET UNICODE_FSS,
    FAVOURITE_SUT  SMALLINT,
    CONSTRAINT PK_SUTTA_LIST PRIMARY KEY (NIK_SUT, NIC_SUT)
);

CREATE TABLE SUTTA_TEXT_FOCUS (
    ID_FOC        INTEGER NOT NULL,
    NAME_FOC      VARCHAR(127) CHARACTER SET UNICODE_FSS,
    TEXT_FOC      BLOB SUB_TYPE 0,
    PRIORITY_FOC  INTEGER,
    DESC_FOC      VARCHAR(2047) CHARACTER SET UNICODE_FSS,
    NIK_SUT       INTEGER,
    NIC_SUT       INTEGER,
    DATETIME_FOC  TIMESTAMP,
    KEYWORD_FOC   VARCHAR(127) CHARACTER SET UNICODE_FSS,
    -- Added since, all nullable, so that a file of any age opens: the layout
    -- and paragraph the mark was made in, its identity for life, its creation,
    -- its author and who sees it (on a server; NULL here: the reader's own),
    -- and the count of its writes, so that an edit meets a newer one.
    LANG_FOC        INTEGER,
    PARA_FOC        INTEGER,
    UID_FOC         VARCHAR(36) CHARACTER SET ASCII,
    CREATED_FOC     TIMESTAMP,
    AUTHOR_FOC      VARCHAR(63) CHARACTER SET UNICODE_FSS,
    VISIBILITY_FOC  SMALLINT,
    REV_FOC         INTEGER,
    CONSTRAINT PK_SUTTA_TEXT_FOCUS PRIMARY KEY (ID_FOC)
);

CREATE INDEX IX_SUTTA_TEXT_FOCUS_UNIT ON SUTTA_TEXT_FOCUS (NIK_SUT, NIC_SUT);
CREATE UNIQUE INDEX UX_SUTTA_TEXT_FOCUS_UID ON SUTTA_TEXT_FOCUS (UID_FOC);

-- New marks take their ids from here; the program keeps it above the highest id.
CREATE SEQUENCE GEN_SUTTA_TEXT_FOCUS;

SET TERM ^ ;

-- Every write counts, also one by an older program that does not know the column.
CREATE TRIGGER SUTTA_TEXT_FOCUS_REV FOR SUTTA_TEXT_FOCUS BEFORE UPDATE AS
BEGIN
    NEW.REV_FOC = COALESCE(OLD.REV_FOC, 0) + 1;
END^

SET TERM ; ^
