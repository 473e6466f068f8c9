-- Company registry FIRMA.FDB: the companies of an installation and its users.
-- Built by zarvo-admin; the program itself never creates it.

-- Texts compare without regard to case under the engine's untailored UNICODE_CI: a collation
-- tailored for Turkish is not used, since a Firebird 3 server with the packaged ICU dies when it
-- opens such a database again minutes after closing it.

-- Schema version:
-- One row for each schema version that the database has been built with or upgraded to, the
-- highest being its version. This script builds the newest version and the program records
-- its number; db/upgrade/registry/NNN.sql takes a database from version NNN-1 to NNN (001:
-- from a database built before versions were recorded). A change of this script comes with
-- the step that makes the same change in an existing database.
CREATE TABLE SEMA_SURUM (
    SURUM    INTEGER NOT NULL,
    TARIH    TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
    PROGRAM  VARCHAR(30),
    CONSTRAINT PK_SEMA_SURUM PRIMARY KEY (SURUM)
);

-- Both tables take their keys from this one generator.
CREATE SEQUENCE GEN_FIRMA_TANIM_ID;

CREATE TABLE FIRMA_TANIM (
    ID            INTEGER NOT NULL,
    FIRMA_KODU    VARCHAR(30)  COLLATE UNICODE_CI,
    UNVANI        VARCHAR(150) COLLATE UNICODE_CI,
    ADRES_1       VARCHAR(100) COLLATE UNICODE_CI,
    ADRES_2       VARCHAR(100) COLLATE UNICODE_CI,
    ILCE          VARCHAR(50)  COLLATE UNICODE_CI,
    IL            VARCHAR(50)  COLLATE UNICODE_CI,
    POSTA_KODU    VARCHAR(10)  COLLATE UNICODE_CI,
    TELEFON_1     VARCHAR(30)  COLLATE UNICODE_CI,
    TELEFON_2     VARCHAR(30)  COLLATE UNICODE_CI,
    FAKS          VARCHAR(30)  COLLATE UNICODE_CI,
    GSM           VARCHAR(30)  COLLATE UNICODE_CI,
    VERGI_DAIRESI VARCHAR(50)  COLLATE UNICODE_CI,
    VERGI_NO      VARCHAR(30)  COLLATE UNICODE_CI,
    WEB_ADRESI    VARCHAR(100) COLLATE UNICODE_CI,
    EMAIL_ADRESI  VARCHAR(100) COLLATE UNICODE_CI,
    OZEL_ALAN_1   VARCHAR(100) COLLATE UNICODE_CI,
    OZEL_ALAN_2   VARCHAR(100) COLLATE UNICODE_CI,
    OZEL_ALAN_3   VARCHAR(100) COLLATE UNICODE_CI,
    OZEL_ALAN_4   VARCHAR(100) COLLATE UNICODE_CI,
    NOTLAR        BLOB SUB_TYPE TEXT COLLATE UNICODE_CI,
    DATA_YOL      VARCHAR(100) COLLATE UNICODE_CI,
    CONSTRAINT PK_FIRMA_TANIM PRIMARY KEY (ID)
);

-- KULLANICI_ADI is matched exactly at login, so it keeps the binary UTF8 collation
-- rather than the case-insensitive one. SIFRE holds an argon2id hash string
-- ("$argon2id$..."), or a plain password written by an earlier version, which the login
-- replaces by a hash on the first successful login.
CREATE TABLE KULLANICI (
    ID            INTEGER NOT NULL,
    KULLANICI_ADI VARCHAR(50),
    SIFRE         VARCHAR(255),
    YONETICI      VARCHAR(5),
    EKLE          VARCHAR(5),
    DEGISTIR      VARCHAR(5),
    SIL           VARCHAR(5),
    INCELE        VARCHAR(5),
    CONSTRAINT PK_KULLANICI PRIMARY KEY (ID)
);
