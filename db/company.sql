-- Company database: the schema and the bookkeeping that the database keeps.
-- Built by zarvo-admin into the template Bos_Data/DATA.FDB (default character set UTF8,
-- dialect 3, forced writes on), every company database is a copy of it.
--
-- Run it on a UTF8 connection: the Turkish literals in the triggers ('İADE', 'AÇILIŞ')
-- must reach the engine as UTF8.
--
-- ============================================================================================
-- HOW THE PROGRAM USES THIS SCHEMA
-- ============================================================================================
--
-- Columns computed when read (COMPUTED BY), never part of an INSERT or UPDATE:
--   CARI_KART    TOPLAM_BORC, TOPLAM_ALACAK, TOPLAM_BAKIYE, BAKIYE_DURUM, NOT_GOSTER
--   STOK_KART    GIREN_MIKTAR, CIKAN_MIKTAR, KALAN_MIKTAR, BAKIYE_DURUM, NOT_GOSTER
--   CARI_HAREKET VADE, VADE_GECEN
-- They read like ordinary columns ("select * from CARI_KART"), but the engine refuses them
-- in a SET or VALUES list, so the row sets write only the stored columns
-- (RDB$RELATION_FIELDS joined to RDB$FIELDS with RDB$COMPUTED_BLR IS NULL). The card
-- totals are computed because a stored total would be one row that every concurrent
-- writer of the account has to update (see "Totals" below), a card row written back with
-- totals read long ago therefore cannot disturb them.
--
-- Every other column that the database keeps is stored, and whatever the program writes
-- into it is replaced or ignored:
--   derived on every write: CARI_HAREKET BORC_TUTAR, ALACAK_TUTAR, YIL, AY,
--     STOK_HAREKET TUTAR, GIRIS_MIKTARI, CIKIS_MIKTARI, YIL, AY, ALIS and SATIS TUTAR,
--     GUN, AY, YIL, ALIS MIKTAR (from DOLU and BOS when both are given),
--     SATIS BEKLEYEN_MIKTAR, TESLIM_TARIHI,
--   links kept by the database, the written value ignored: CARI_HAREKET EDIT_RECORD,
--     STOK_HAREKET_ID, STOK_KART_ID, STOK_GIRIS_CIKIS, ALIS_ID, STOK_HAREKET EDIT_RECORD,
--     CARI_KAYIT_TIPI, CARI_HAREKET_ID, ALIS_ID, SATIS_ID.
--
-- Copying a purchase or a sale without the database's processing ("Satır Kopyala"):
--   In the transaction that writes the copy (IBTransaction), before writing it:
--       EXECUTE PROCEDURE KOPYA_ISLEMSIZ('ALIS', :ID)      -- or 'SATIS'
--   where :ID is the copy's new key (already taken from GEN_ALIS_ID / GEN_SATIS_ID).
--   The next INSERT or UPDATE of exactly that row in that transaction is stored as written
--   (TUTAR, GUN, AY, YIL, BEKLEYEN_MIKTAR, TESLIM_TARIHI as copied) and produces no
--   movements, the mark is used up by that write. Every later write of the copy is
--   processed as usual, so the first save from the purchase or sale window posts it.
--   If writing the copy fails, clear the mark in the same transaction:
--       EXECUTE PROCEDURE KOPYA_ISLEMSIZ('ALIS', NULL)
--   The mark is the transaction context variable ALIS_KOPYA_ID (SATIS_KOPYA_ID): other
--   transactions and other rows are never affected, unlike switching T_ALIS_BU off, which
--   applies to every connection while it is off. T_ALIS_BU and T_SATIS_BU still exist under
--   these names and still do all the processing of their tables.
--
-- Turkish prefix search of titles (cards lists and search windows):
--     WHERE LOWER(REPLACE(REPLACE(UNVANI COLLATE UTF8, 'İ', 'i'), 'I', 'ı')) STARTING WITH :TEXT
--     WHERE LOWER(REPLACE(REPLACE(ADI COLLATE UTF8, 'İ', 'i'), 'I', 'ı')) STARTING WITH :TEXT
--   Write the expression exactly so (the indexes CARI_KART_UNVANI_ARAMA and
--   STOK_KART_ADI_ARAMA are found only for the same text). :TEXT is the typed text folded the
--   same way: U+0130 'İ' -> 'i', 'I' -> U+0131 'ı', then every letter to lower case by the
--   simple Unicode mapping (QString::toLower after the two replacements). The COLLATE UTF8
--   matters: under the columns' case-insensitive collation REPLACE would match 'i' for 'I'
--   and STARTING WITH would fold letters together again, on UTF8 both are exact. A contains
--   search uses the same expression with LIKE '%' || :TEXT || '%' (no index).
-- Barcode lookup (the barcode window), the scanned text folded the same way:
--     WHERE LOWER(REPLACE(REPLACE(BARKOD COLLATE UTF8, 'İ', 'i'), 'I', 'ı')) = :TEXT
--   through the index STOK_KART_BARKOD_ARAMA.
--
-- Totals (TOPLAM_BORC/TOPLAM_ALACAK of accounts, GIREN_MIKTAR/CIKAN_MIKTAR of items):
--   A movement never updates its card. Its triggers add the change to a journal row
--   (CARI_TOPLAM, STOK_TOPLAM) keyed by card and "slot". A slot belongs to one attachment
--   (context variable USER_SESSION.ZS_TOPLAM_YUVA) and is only ever updated by that
--   attachment's transactions, one after another, so two attachments never write the same
--   journal row and can write and commit movements of one account at the same moment.
--   If two transactions of one attachment collide on their slot (the engine reports that
--   at once as a deadlock), the later one takes a slot of its own for the rest of the
--   transaction (USER_TRANSACTION.ZS_TOPLAM_YUVA). A write costs one indexed update (or
--   insert) per card whatever the number of movements.
--   The card's total = sum of its journal rows: slot 0 (everything merged so far) plus one
--   row per attachment that wrote the card since the last merge. TOPLAMLARI_BIRLESTIR merges
--   the rows of attachments that no longer exist into slot 0. The trigger T_TOPLAM_BAGLANTI
--   runs it at every connect, in the connect's own short snapshot transaction, it only
--   touches rows of ended attachments, so it never waits for a user's open transaction.
--   Run it yourself only in a short transaction of its own (zarvo-admin, after a bulk
--   load), never inside a long-lived one.
--   The triggers write only the rows of their own transaction, by exact key, so writers
--   never wait for each other. Besides they read the card's other journal rows (the range
--   rule below): use READ COMMITTED RECORD_VERSION (or SNAPSHOT), as the program does, for
--   writers and readers alike: under NO RECORD_VERSION a read of a card that another user
--   is changing waits for his commit, as any read of uncommitted rows does.
--   Range: every total of a card (debit, credit, balance; in, out, remainder) must fit its
--   column, so a write that would take one beyond is refused (HESAP_TOPLAMI_ARALIK_DISI,
--   STOK_TOPLAMI_ARALIK_DISI) and stores nothing. Reading never fails: a total that does
--   not fit (an older database, or two attachments that each stayed within range and
--   committed together) reads as empty, and so does the state, until movements bring it
--   back; zarvo-admin check reports it. A connect's merge leaves such a card unmerged.
--
-- Database settings that are not SQL: forced writes on (the engine's default for a new
-- database, zarvo-admin keeps it), and a page cache large enough for the working set of
-- big companies (gfix -buffers, or the attachment's page buffers): with forced writes every
-- page evicted from a full cache is a synchronous write.
-- ============================================================================================
--
-- DATA RULES decided here (the same lines are in the developers' notes):
--   R1  Empty quantities, prices and amounts count as 0 in every derivation, so TUTAR,
--       BORC_TUTAR, ALACAK_TUTAR, GIRIS_MIKTARI, CIKIS_MIKTARI, BEKLEYEN_MIKTAR are never
--       empty after a write.
--   R2  TUTAR = MIKTAR x BIRIM_FIYAT is exact, rounded to 6 decimals half away from zero
--       (only the 7th to 10th decimals of the product are rounded). A product outside
--       NUMERIC(18,6) is refused with TUTAR_ARALIK_DISI, never stored wrong.
--   R3  Net quantity of a purchase: DOLU - BOS when both are given, otherwise the MIKTAR
--       typed by the user.
--   R4  Directions of the movements produced by purchases and sales:
--         purchase: stock in "G", credit the supplier "A",
--         purchase "İADE" (return to the supplier): stock out "C", debit the supplier "B",
--         sale: stock out "C", debit the customer "B",
--         sale "İADE" (return from the customer): stock in "G", credit the customer "A",
--         "AÇILIŞ" (opening stock): the stock movement as for its table (purchase in, sale
--         out), never an account movement, whatever "Carilere İşle" says.
--       A produced stock movement needs an item and a produced account movement needs an
--       account: a purchase or sale without them produces nothing on that side.
--   R5  A stock movement of origin "SH" with an account produces an account movement of
--       origin "SH": amount = the stock movement's TUTAR, stock in "G" credits the account
--       "A", stock out "C" debits it "B", any other direction gives "-". It carries date,
--       due date, document number, description, unit, quantity and unit price of the stock
--       movement, EVRAK_TIPI = its HAREKET_TIPI. No account movement produces a stock
--       movement (the account movement window writes no item), so no stock movement has
--       origin "CH".
--   R6  Produced movements carry EDIT_RECORD = 1, the program's own rows 0. Their columns
--       that come from the owner follow the owner, an update of them by the program is
--       ignored (notes, bank and custom fields stay editable), and deleting one while its
--       owner exists is refused with URETILMIS_HAREKET. STOK_GIRIS_CIKIS / STOK_KART_ID of
--       a produced account movement: the stock direction and item of its owner,
--       CARI_KAYIT_TIPI of a stock movement: the direction ("B", "A", "-") of the account
--       movement that rule R5 produced for it.
--   R7  VADE = days from TARIH to VADE_TARIHI, VADE_GECEN = days that today is past
--       VADE_TARIHI, 0 on or before it, both empty without the dates they need.
--   R8  Deleting a sale also deletes its payment-plan movements (TAKSIT_SATIS = 1) and its
--       shipments: movements of a sale that no longer exists would keep moving the balance.
--   R9  TESLIM_TARIHI = the date of the sale's latest shipment (empty without shipments),
--       kept whenever a shipment or the sale is written.
--   R10 NOT_GOSTER = 1 when NOTLAR holds a character other than blanks, tabs and line
--       breaks.
--   R11 Flags STOK_ISLE, CARI_ISLE are SMALLINT: 1 on, 0 or empty off.
--   R12 A card's totals stay within their columns: NUMERIC(18,6) for the debit, credit and
--       balance of an account, NUMERIC(18,4) for the in, out and remaining quantity of an
--       item. A write that would take one beyond is refused with HESAP_TOPLAMI_ARALIK_DISI
--       or STOK_TOPLAMI_ARALIK_DISI and nothing of it is stored; a total beyond (written
--       before this rule, or by concurrent users together) reads as empty.

-- Text columns compare without regard to case under UNICODE_CI, the engine's untailored
-- collation. A collation tailored for Turkish ('LOCALE=tr') is not used: a Firebird 3 server
-- with the packaged ICU dies when it opens such a database again some minutes after closing
-- it. What is Turkish about texts lives in the program and in expressions: searches and the
-- barcode lookup go through the folded expression below (ı/I and i/İ kept apart), and lists
-- sort their texts by Turkish rules themselves.

-- ============================================================================================
-- SCHEMA VERSION
-- ============================================================================================
-- One row for each schema version that the database has been built with or upgraded to, the
-- highest being its version. This script builds the newest version and the program records
-- its number; db/upgrade/company/NNN.sql takes a database from version NNN-1 to NNN (001:
-- from a database built before versions were recorded). A change of this script comes with
-- the step that makes the same change in an existing database.
CREATE TABLE SEMA_SURUM (
    SURUM    INTEGER NOT NULL,
    TARIH    TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
    PROGRAM  VARCHAR(30),
    CONSTRAINT PK_SEMA_SURUM PRIMARY KEY (SURUM)
);

CREATE SEQUENCE GEN_CARI_GRUP_ID;
CREATE SEQUENCE GEN_CARI_KART_ID;
CREATE SEQUENCE GEN_CARI_HAREKET_ID;
CREATE SEQUENCE GEN_STOK_GRUP_ID;
CREATE SEQUENCE GEN_STOK_KART_ID;
CREATE SEQUENCE GEN_STOK_HAREKET_ID;
CREATE SEQUENCE GEN_ALIS_ID;
CREATE SEQUENCE GEN_SATIS_ID;
CREATE SEQUENCE GEN_SEVKIYAT_ID;
CREATE SEQUENCE GEN_TANIMLAR_ID;
-- Journal slots, a sequence (not the transaction number) so that slot numbers stay unique
-- across a backup and restore.
CREATE SEQUENCE GEN_TOPLAM_YUVA;

CREATE EXCEPTION TUTAR_ARALIK_DISI
    'Tutar çok büyük: miktar × birim fiyat izin verilen aralığı aşıyor';
CREATE EXCEPTION HESAP_TOPLAMI_ARALIK_DISI
    'Hesap toplamı çok büyük: bu hareketle "@1" hesabının borç, alacak veya bakiye toplamı izin verilen aralığı aşıyor';
CREATE EXCEPTION STOK_TOPLAMI_ARALIK_DISI
    'Stok miktarı çok büyük: bu hareketle "@1" stoğunun giren, çıkan veya kalan miktarı izin verilen aralığı aşıyor';
CREATE EXCEPTION URETILMIS_HAREKET
    'Bu hareket bir alış, satış veya stok hareketinden oluşturuldu. Onu oluşturan kayıttan değiştirin veya silin.';

-- ---------------------------------------------------------------------------------------------
-- Exact amount.
-- NUMERIC(18,4) * NUMERIC(18,6) in dialect 3 is an int64 with scale 10: it overflows from
-- about 922 million on. The product is therefore built from the integer and fraction parts
-- (all four partial products have the sign of the result, so any int64 overflow on the way
-- means the result itself is out of range):
--   m = Mi + Mf/10^4, p = Pi + Pf/10^6
--   m*p*10^6 = Mi*Pi*10^6 + Mi*Pf + Mf*Pi*100 + Mf*Pf/10^4   (only the last term is rounded)
-- ---------------------------------------------------------------------------------------------
SET TERM ^ ;
CREATE FUNCTION TUTAR_HESAPLA (MIKTAR NUMERIC(18,4), BIRIM_FIYAT NUMERIC(18,6))
RETURNS NUMERIC(18,6)
DETERMINISTIC
AS
DECLARE MI BIGINT;
DECLARE MF BIGINT;
DECLARE PI_ BIGINT;
DECLARE PF BIGINT;
DECLARE KESIR BIGINT;
DECLARE YUVARLANMIS BIGINT;
DECLARE SONUC BIGINT;
BEGIN
    IF (MIKTAR IS NULL OR BIRIM_FIYAT IS NULL) THEN
        RETURN 0;
    MI = TRUNC(MIKTAR);
    MF = (MIKTAR - TRUNC(MIKTAR)) * 10000;
    PI_ = TRUNC(BIRIM_FIYAT);
    PF = (BIRIM_FIYAT - TRUNC(BIRIM_FIYAT)) * 1000000;
    BEGIN
        KESIR = MF * PF;
        YUVARLANMIS = KESIR / 10000;
        IF (ABS(KESIR - YUVARLANMIS * 10000) >= 5000) THEN
            YUVARLANMIS = YUVARLANMIS + SIGN(KESIR);
        SONUC = (MI * PI_) * 1000000;
        SONUC = SONUC + MI * PF;
        SONUC = SONUC + (MF * PI_) * 100;
        SONUC = SONUC + YUVARLANMIS;
        WHEN ANY DO
            EXCEPTION TUTAR_ARALIK_DISI;
    END
    RETURN SONUC * 0.000001;
END^

-- ---------------------------------------------------------------------------------------------
-- Card totals that always read.
-- SUM over NUMERIC(18,6) is a 64-bit sum that fails the whole query when it leaves the
-- range, and one such card would take its group list, a search or the check down with it.
-- A total is therefore summed in two parts that cannot overflow for a card's few journal
-- rows, the whole units (SUM(TRUNC(X))) and the fractions (SUM(X - TRUNC(X))), and joined
-- here: the exact total, or NULL when it does not fit the column (a journal written before
-- the writers refused such totals, or by two attachments that each stayed within range).
-- The writers refuse every change that would take a total out of range, so NULL is damage
-- that "zarvo-admin check" reports.
-- ---------------------------------------------------------------------------------------------
CREATE FUNCTION ARALIKTA_TOPLAM6 (TAM BIGINT, KESIR NUMERIC(18,6))
RETURNS NUMERIC(18,6)
DETERMINISTIC
AS
DECLARE T BIGINT;
DECLARE K NUMERIC(18,6);
BEGIN
    T = COALESCE(TAM, 0) + TRUNC(COALESCE(KESIR, 0));
    K = COALESCE(KESIR, 0) - TRUNC(COALESCE(KESIR, 0));
    -- With whole part and fraction of one sign, T + K overflows exactly when the total is
    -- out of range.
    IF (T > 0 AND K < 0) THEN
    BEGIN
        T = T - 1;
        K = K + 1;
    END
    ELSE IF (T < 0 AND K > 0) THEN
    BEGIN
        T = T + 1;
        K = K - 1;
    END
    RETURN T + K;
    WHEN ANY DO
        RETURN NULL;
END^

CREATE FUNCTION ARALIKTA_TOPLAM4 (TAM BIGINT, KESIR NUMERIC(18,4))
RETURNS NUMERIC(18,4)
DETERMINISTIC
AS
DECLARE T BIGINT;
DECLARE K NUMERIC(18,4);
BEGIN
    T = COALESCE(TAM, 0) + TRUNC(COALESCE(KESIR, 0));
    K = COALESCE(KESIR, 0) - TRUNC(COALESCE(KESIR, 0));
    IF (T > 0 AND K < 0) THEN
    BEGIN
        T = T - 1;
        K = K + 1;
    END
    ELSE IF (T < 0 AND K > 0) THEN
    BEGIN
        T = T + 1;
        K = K - 1;
    END
    RETURN T + K;
    WHEN ANY DO
        RETURN NULL;
END^

-- A text as the Turkish folding of the searches has it (see "Turkish prefix search"): equal
-- folded texts are equal by Turkish rules without regard to case ("iade" is "İADE", "açılış"
-- is "AÇILIŞ", and "I" is not "i").
CREATE FUNCTION TURKCE_KATLA (METIN VARCHAR(1000) CHARACTER SET UTF8)
RETURNS VARCHAR(1000) CHARACTER SET UTF8
AS
BEGIN
    RETURN LOWER(REPLACE(REPLACE(METIN COLLATE UTF8, 'İ', 'i'), 'I', 'ı'));
END^
SET TERM ; ^

-- ---------------------------------------------------------------------------------------------
-- Journals of the card totals (see "Totals" at the top). YUVA 0 is the merged row.
-- BAGLANTI and KULLANICI say which attachment owns the slot, so that the merge can tell
-- rows of ended attachments from rows of running ones.
-- ---------------------------------------------------------------------------------------------
CREATE TABLE CARI_TOPLAM (
    CARI_KART_ID INTEGER NOT NULL,
    YUVA         BIGINT NOT NULL,
    BAGLANTI     BIGINT,
    KULLANICI    VARCHAR(63),
    BORC         NUMERIC(18,6) NOT NULL,
    ALACAK       NUMERIC(18,6) NOT NULL,
    CONSTRAINT PK_CARI_TOPLAM PRIMARY KEY (CARI_KART_ID, YUVA)
);
CREATE INDEX CARI_TOPLAM_YUVA ON CARI_TOPLAM (YUVA);

CREATE TABLE STOK_TOPLAM (
    STOK_KART_ID INTEGER NOT NULL,
    YUVA         BIGINT NOT NULL,
    BAGLANTI     BIGINT,
    KULLANICI    VARCHAR(63),
    GIREN        NUMERIC(18,4) NOT NULL,
    CIKAN        NUMERIC(18,4) NOT NULL,
    CONSTRAINT PK_STOK_TOPLAM PRIMARY KEY (STOK_KART_ID, YUVA)
);
CREATE INDEX STOK_TOPLAM_YUVA ON STOK_TOPLAM (YUVA);

-- ---------------------------------------------------------------------------------------------
-- Tables
-- ---------------------------------------------------------------------------------------------
CREATE TABLE CARI_GRUP (
    PR_ID     INTEGER NOT NULL,
    PR_PARENT INTEGER,
    PR_NAME   VARCHAR(100) COLLATE UNICODE_CI,
    CONSTRAINT PK_CARI_GRUP PRIMARY KEY (PR_ID)
);
CREATE INDEX CARI_GRUP_PARENT ON CARI_GRUP (PR_PARENT);

CREATE TABLE STOK_GRUP (
    PR_ID     INTEGER NOT NULL,
    PR_PARENT INTEGER,
    PR_NAME   VARCHAR(100) COLLATE UNICODE_CI,
    CONSTRAINT PK_STOK_GRUP PRIMARY KEY (PR_ID)
);
CREATE INDEX STOK_GRUP_PARENT ON STOK_GRUP (PR_PARENT);

CREATE TABLE CARI_KART (
    ID            INTEGER NOT NULL,
    CARI_KODU     VARCHAR(30)  COLLATE UNICODE_CI,
    UNVANI        VARCHAR(150) COLLATE UNICODE_CI,
    OZEL_KOD      VARCHAR(50)  COLLATE UNICODE_CI,
    TEL_NO_1      VARCHAR(30)  COLLATE UNICODE_CI,
    TEL_NO_2      VARCHAR(30)  COLLATE UNICODE_CI,
    FAKS_NO       VARCHAR(30)  COLLATE UNICODE_CI,
    GSM_NO        VARCHAR(30)  COLLATE UNICODE_CI,
    ADRES_1       VARCHAR(100) COLLATE UNICODE_CI,
    ADRES_2       VARCHAR(100) COLLATE UNICODE_CI,
    IL            VARCHAR(50)  COLLATE UNICODE_CI,
    ILCE          VARCHAR(50)  COLLATE UNICODE_CI,
    VERGI_DAIRESI VARCHAR(50)  COLLATE UNICODE_CI,
    VERGI_NO      VARCHAR(30)  COLLATE UNICODE_CI,
    -- The sums in whole units and fractions never overflow (see ARALIKTA_TOPLAM6), and
    -- below 9e12 whole units joining them cannot either: only totals near the end of the
    -- range pay for the function call.
    TOPLAM_BORC   NUMERIC(18,6) COMPUTED BY ((
        SELECT CASE WHEN ABS(SUM(TRUNC(T.BORC))) < 9000000000000
                   THEN SUM(TRUNC(T.BORC))
                        + SUM(T.BORC - TRUNC(T.BORC))
                   ELSE ARALIKTA_TOPLAM6(SUM(TRUNC(T.BORC)),
                        SUM(T.BORC - TRUNC(T.BORC))) END
        FROM CARI_TOPLAM T WHERE T.CARI_KART_ID = CARI_KART.ID)),
    TOPLAM_ALACAK NUMERIC(18,6) COMPUTED BY ((
        SELECT CASE WHEN ABS(SUM(TRUNC(T.ALACAK))) < 9000000000000
                   THEN SUM(TRUNC(T.ALACAK))
                        + SUM(T.ALACAK - TRUNC(T.ALACAK))
                   ELSE ARALIKTA_TOPLAM6(SUM(TRUNC(T.ALACAK)),
                        SUM(T.ALACAK - TRUNC(T.ALACAK))) END
        FROM CARI_TOPLAM T WHERE T.CARI_KART_ID = CARI_KART.ID)),
    TOPLAM_BAKIYE NUMERIC(18,6) COMPUTED BY ((
        SELECT CASE WHEN ABS(SUM(TRUNC(T.BORC) - TRUNC(T.ALACAK))) < 9000000000000
                   THEN SUM(TRUNC(T.BORC) - TRUNC(T.ALACAK))
                        + SUM((T.BORC - TRUNC(T.BORC)) - (T.ALACAK - TRUNC(T.ALACAK)))
                   ELSE ARALIKTA_TOPLAM6(SUM(TRUNC(T.BORC) - TRUNC(T.ALACAK)),
                        SUM((T.BORC - TRUNC(T.BORC)) - (T.ALACAK - TRUNC(T.ALACAK)))) END
        FROM CARI_TOPLAM T WHERE T.CARI_KART_ID = CARI_KART.ID)),
    -- Empty with a balance that does not read.
    BAKIYE_DURUM  VARCHAR(1) COMPUTED BY ((
        SELECT CASE SIGN(CASE WHEN ABS(SUM(TRUNC(T.BORC) - TRUNC(T.ALACAK))) < 9000000000000
                              THEN SUM(TRUNC(T.BORC) - TRUNC(T.ALACAK))
                                   + SUM((T.BORC - TRUNC(T.BORC)) - (T.ALACAK - TRUNC(T.ALACAK)))
                              ELSE ARALIKTA_TOPLAM6(SUM(TRUNC(T.BORC) - TRUNC(T.ALACAK)),
                                   SUM((T.BORC - TRUNC(T.BORC)) - (T.ALACAK - TRUNC(T.ALACAK)))) END)
                   WHEN 1 THEN 'B' WHEN -1 THEN 'A' WHEN 0 THEN 'K' END
        FROM CARI_TOPLAM T WHERE T.CARI_KART_ID = CARI_KART.ID)),
    CARI_GRUP_ID  INTEGER,
    YETKILI       VARCHAR(100) COLLATE UNICODE_CI,
    EMAIL         VARCHAR(100) COLLATE UNICODE_CI,
    WEB           VARCHAR(100) COLLATE UNICODE_CI,
    NOTLAR        BLOB SUB_TYPE TEXT COLLATE UNICODE_CI,
    OZEL_ALAN_1   VARCHAR(100) COLLATE UNICODE_CI,
    OZEL_ALAN_2   VARCHAR(100) COLLATE UNICODE_CI,
    OZEL_ALAN_3   VARCHAR(100) COLLATE UNICODE_CI,
    NOT_GOSTER    INTEGER COMPUTED BY (
        CASE WHEN NOTLAR IS NOT NULL
                  AND CHAR_LENGTH(TRIM(REPLACE(REPLACE(REPLACE(NOTLAR,
                      ASCII_CHAR(13), ''), ASCII_CHAR(10), ''), ASCII_CHAR(9), ''))) > 0
             THEN 1 ELSE 0 END),
    CONSTRAINT PK_CARI_KART PRIMARY KEY (ID)
);
CREATE INDEX CARI_KART_GRUP ON CARI_KART (CARI_GRUP_ID);
CREATE INDEX CARI_KART_KODU ON CARI_KART (CARI_KODU);
CREATE INDEX CARI_KART_UNVANI_ARAMA ON CARI_KART
    COMPUTED BY (LOWER(REPLACE(REPLACE(UNVANI COLLATE UTF8, 'İ', 'i'), 'I', 'ı')));

CREATE TABLE CARI_HAREKET (
    ID               INTEGER NOT NULL,
    CARI_KART_ID     INTEGER,
    TARIH            DATE,
    ACIKLAMA         VARCHAR(200) COLLATE UNICODE_CI,
    EVRAK_TIPI       VARCHAR(20)  COLLATE UNICODE_CI,
    EVRAK_NO         VARCHAR(50)  COLLATE UNICODE_CI,
    BORC_ALACAK      VARCHAR(1)   COLLATE UNICODE_CI,
    TUTAR            NUMERIC(18,6),
    BORC_TUTAR       NUMERIC(18,6),
    ALACAK_TUTAR     NUMERIC(18,6),
    YIL              INTEGER,
    AY               INTEGER,
    ISLEM_YERI       VARCHAR(5)   COLLATE UNICODE_CI,
    VADE_TARIHI      DATE,
    BANKA            VARCHAR(100) COLLATE UNICODE_CI,
    SUBE             VARCHAR(100) COLLATE UNICODE_CI,
    HESAP_NO         VARCHAR(50)  COLLATE UNICODE_CI,
    HESAP_SAHIBI     VARCHAR(100) COLLATE UNICODE_CI,
    NOTLAR           BLOB SUB_TYPE TEXT COLLATE UNICODE_CI,
    OZEL_KOD_1       VARCHAR(100) COLLATE UNICODE_CI,
    OZEL_KOD_2       VARCHAR(100) COLLATE UNICODE_CI,
    OZEL_KOD_3       VARCHAR(100) COLLATE UNICODE_CI,
    KENDI_CIRO       VARCHAR(10)  COLLATE UNICODE_CI,
    CIRO_EDEN        VARCHAR(100) COLLATE UNICODE_CI,
    BIRIM            VARCHAR(20)  COLLATE UNICODE_CI,
    MIKTAR           NUMERIC(18,4),
    BIRIM_FIYAT      NUMERIC(18,6),
    EDIT_RECORD      INTEGER,
    STOK_HAREKET_ID  INTEGER,
    STOK_KART_ID     INTEGER,
    STOK_GIRIS_CIKIS VARCHAR(1)   COLLATE UNICODE_CI,
    ALIS_ID          INTEGER,
    SATIS_ID         INTEGER,
    TAKSIT_SATIS     INTEGER,
    VADE             INTEGER COMPUTED BY (CAST(VADE_TARIHI - TARIH AS INTEGER)),
    VADE_GECEN       INTEGER COMPUTED BY (
        CASE WHEN VADE_TARIHI IS NULL THEN NULL
             WHEN CURRENT_DATE > VADE_TARIHI THEN CAST(CURRENT_DATE - VADE_TARIHI AS INTEGER)
             ELSE 0 END),
    CONSTRAINT PK_CARI_HAREKET PRIMARY KEY (ID)
);
-- References are kept by the database: a movement, purchase or sale never points to a card
-- that is not there, even when one user deletes the card while another posts to it (one of
-- the two fails).
ALTER TABLE CARI_HAREKET ADD CONSTRAINT FK_CARI_HAREKET_CARI
    FOREIGN KEY (CARI_KART_ID) REFERENCES CARI_KART (ID) USING INDEX CARI_HAREKET_CARI;
CREATE INDEX CARI_HAREKET_STOK_HAREKET ON CARI_HAREKET (STOK_HAREKET_ID);
CREATE INDEX CARI_HAREKET_ALIS ON CARI_HAREKET (ALIS_ID);
CREATE INDEX CARI_HAREKET_SATIS ON CARI_HAREKET (SATIS_ID);
CREATE INDEX CARI_HAREKET_VADE ON CARI_HAREKET (VADE_TARIHI);
CREATE INDEX CARI_HAREKET_TARIH ON CARI_HAREKET (TARIH);
-- The statement of one account over a period.
CREATE INDEX CARI_HAREKET_CARI_TARIH ON CARI_HAREKET (CARI_KART_ID, TARIH);
-- The document-number warning looks a number up over all movements.
CREATE INDEX CARI_HAREKET_EVRAK_NO ON CARI_HAREKET (EVRAK_NO);
-- The movement lists show the latest movements first ("order by id desc"): walking this
-- index spares sorting every movement of the company.
CREATE DESCENDING INDEX CARI_HAREKET_ID_AZALAN ON CARI_HAREKET (ID);

CREATE TABLE STOK_KART (
    ID           INTEGER NOT NULL,
    KODU         VARCHAR(30)  COLLATE UNICODE_CI,
    ADI          VARCHAR(150) COLLATE UNICODE_CI,
    STOK_GRUP_ID INTEGER,
    URETICI_ADI  VARCHAR(100) COLLATE UNICODE_CI,
    OZELKOD1     VARCHAR(100) COLLATE UNICODE_CI,
    OZELKOD2     VARCHAR(100) COLLATE UNICODE_CI,
    OZELKOD3     VARCHAR(100) COLLATE UNICODE_CI,
    ALIS_FIYATI  NUMERIC(18,6),
    SATIS_FIYATI NUMERIC(18,6),
    -- As the account totals, here below 9e14 whole units.
    GIREN_MIKTAR NUMERIC(18,4) COMPUTED BY ((
        SELECT CASE WHEN ABS(SUM(TRUNC(T.GIREN))) < 900000000000000
                   THEN SUM(TRUNC(T.GIREN))
                        + SUM(T.GIREN - TRUNC(T.GIREN))
                   ELSE ARALIKTA_TOPLAM4(SUM(TRUNC(T.GIREN)),
                        SUM(T.GIREN - TRUNC(T.GIREN))) END
        FROM STOK_TOPLAM T WHERE T.STOK_KART_ID = STOK_KART.ID)),
    CIKAN_MIKTAR NUMERIC(18,4) COMPUTED BY ((
        SELECT CASE WHEN ABS(SUM(TRUNC(T.CIKAN))) < 900000000000000
                   THEN SUM(TRUNC(T.CIKAN))
                        + SUM(T.CIKAN - TRUNC(T.CIKAN))
                   ELSE ARALIKTA_TOPLAM4(SUM(TRUNC(T.CIKAN)),
                        SUM(T.CIKAN - TRUNC(T.CIKAN))) END
        FROM STOK_TOPLAM T WHERE T.STOK_KART_ID = STOK_KART.ID)),
    KALAN_MIKTAR NUMERIC(18,4) COMPUTED BY ((
        SELECT CASE WHEN ABS(SUM(TRUNC(T.GIREN) - TRUNC(T.CIKAN))) < 900000000000000
                   THEN SUM(TRUNC(T.GIREN) - TRUNC(T.CIKAN))
                        + SUM((T.GIREN - TRUNC(T.GIREN)) - (T.CIKAN - TRUNC(T.CIKAN)))
                   ELSE ARALIKTA_TOPLAM4(SUM(TRUNC(T.GIREN) - TRUNC(T.CIKAN)),
                        SUM((T.GIREN - TRUNC(T.GIREN)) - (T.CIKAN - TRUNC(T.CIKAN)))) END
        FROM STOK_TOPLAM T WHERE T.STOK_KART_ID = STOK_KART.ID)),
    -- Empty with a remainder that does not read.
    BAKIYE_DURUM VARCHAR(1) COMPUTED BY ((
        SELECT CASE SIGN(CASE WHEN ABS(SUM(TRUNC(T.GIREN) - TRUNC(T.CIKAN))) < 900000000000000
                              THEN SUM(TRUNC(T.GIREN) - TRUNC(T.CIKAN))
                                   + SUM((T.GIREN - TRUNC(T.GIREN)) - (T.CIKAN - TRUNC(T.CIKAN)))
                              ELSE ARALIKTA_TOPLAM4(SUM(TRUNC(T.GIREN) - TRUNC(T.CIKAN)),
                                   SUM((T.GIREN - TRUNC(T.GIREN)) - (T.CIKAN - TRUNC(T.CIKAN)))) END)
                   WHEN 1 THEN 'G' WHEN -1 THEN 'C' WHEN 0 THEN 'K' END
        FROM STOK_TOPLAM T WHERE T.STOK_KART_ID = STOK_KART.ID)),
    NOTLAR       BLOB SUB_TYPE TEXT COLLATE UNICODE_CI,
    BIRIM        VARCHAR(20)  COLLATE UNICODE_CI,
    BARKOD       VARCHAR(50)  COLLATE UNICODE_CI,
    NOT_GOSTER   INTEGER COMPUTED BY (
        CASE WHEN NOTLAR IS NOT NULL
                  AND CHAR_LENGTH(TRIM(REPLACE(REPLACE(REPLACE(NOTLAR,
                      ASCII_CHAR(13), ''), ASCII_CHAR(10), ''), ASCII_CHAR(9), ''))) > 0
             THEN 1 ELSE 0 END),
    CONSTRAINT PK_STOK_KART PRIMARY KEY (ID)
);
CREATE INDEX STOK_KART_GRUP ON STOK_KART (STOK_GRUP_ID);
CREATE INDEX STOK_KART_KODU ON STOK_KART (KODU);
CREATE INDEX STOK_KART_BARKOD_ARAMA ON STOK_KART
    COMPUTED BY (LOWER(REPLACE(REPLACE(BARKOD COLLATE UTF8, 'İ', 'i'), 'I', 'ı')));
CREATE INDEX STOK_KART_ADI_ARAMA ON STOK_KART
    COMPUTED BY (LOWER(REPLACE(REPLACE(ADI COLLATE UTF8, 'İ', 'i'), 'I', 'ı')));

CREATE TABLE STOK_HAREKET (
    ID              INTEGER NOT NULL,
    STOK_KART_ID    INTEGER,
    CARI_KART_ID    INTEGER,
    TARIH           DATE,
    ACIKLAMA        VARCHAR(200) COLLATE UNICODE_CI,
    HAREKET_TIPI    VARCHAR(20)  COLLATE UNICODE_CI,
    EVRAK_NO        VARCHAR(50)  COLLATE UNICODE_CI,
    GIRIS_CIKIS     VARCHAR(1)   COLLATE UNICODE_CI,
    TUTAR           NUMERIC(18,6),
    GIRIS_MIKTARI   NUMERIC(18,4),
    CIKIS_MIKTARI   NUMERIC(18,4),
    YIL             INTEGER,
    AY              INTEGER,
    ISLEM_YERI      VARCHAR(5)   COLLATE UNICODE_CI,
    VADE_TARIHI     DATE,
    NOTLAR          BLOB SUB_TYPE TEXT COLLATE UNICODE_CI,
    OZEL_KOD_1      VARCHAR(100) COLLATE UNICODE_CI,
    OZEL_KOD_2      VARCHAR(100) COLLATE UNICODE_CI,
    OZEL_KOD_3      VARCHAR(100) COLLATE UNICODE_CI,
    BIRIM           VARCHAR(20)  COLLATE UNICODE_CI,
    MIKTAR          NUMERIC(18,4),
    BIRIM_FIYAT     NUMERIC(18,6),
    EDIT_RECORD     INTEGER,
    CARI_KAYIT_TIPI VARCHAR(1)   COLLATE UNICODE_CI,
    CARI_HAREKET_ID INTEGER,
    ALIS_ID         INTEGER,
    SATIS_ID        INTEGER,
    CONSTRAINT PK_STOK_HAREKET PRIMARY KEY (ID)
);
ALTER TABLE STOK_HAREKET ADD CONSTRAINT FK_STOK_HAREKET_STOK
    FOREIGN KEY (STOK_KART_ID) REFERENCES STOK_KART (ID) USING INDEX STOK_HAREKET_STOK;
ALTER TABLE STOK_HAREKET ADD CONSTRAINT FK_STOK_HAREKET_CARI
    FOREIGN KEY (CARI_KART_ID) REFERENCES CARI_KART (ID) USING INDEX STOK_HAREKET_CARI;
CREATE INDEX STOK_HAREKET_CARI_HAREKET ON STOK_HAREKET (CARI_HAREKET_ID);
CREATE INDEX STOK_HAREKET_ALIS ON STOK_HAREKET (ALIS_ID);
CREATE INDEX STOK_HAREKET_SATIS ON STOK_HAREKET (SATIS_ID);
CREATE INDEX STOK_HAREKET_TARIH ON STOK_HAREKET (TARIH);
-- The movements of one item over a period.
CREATE INDEX STOK_HAREKET_STOK_TARIH ON STOK_HAREKET (STOK_KART_ID, TARIH);
-- The movement lists show the latest movements first ("order by id desc"): walking this
-- index spares sorting every movement of the company.
CREATE DESCENDING INDEX STOK_HAREKET_ID_AZALAN ON STOK_HAREKET (ID);

CREATE TABLE ALIS (
    ID           INTEGER NOT NULL,
    TARIH        DATE,
    SAAT         TIME,
    CARI_KART_ID INTEGER,
    STOK_KART_ID INTEGER,
    DOLU         NUMERIC(18,4),
    BOS          NUMERIC(18,4),
    MIKTAR       NUMERIC(18,4),
    BIRIM        VARCHAR(20)  COLLATE UNICODE_CI,
    BIRIM_FIYAT  NUMERIC(18,6),
    TUTAR        NUMERIC(18,6),
    GUN          INTEGER,
    AY           INTEGER,
    YIL          INTEGER,
    EVRAK_NO     VARCHAR(50)  COLLATE UNICODE_CI,
    NOTLAR       BLOB SUB_TYPE TEXT COLLATE UNICODE_CI,
    VADE_TARIHI  DATE,
    OZEL_ALAN_1  VARCHAR(100) COLLATE UNICODE_CI,
    OZEL_ALAN_2  VARCHAR(100) COLLATE UNICODE_CI,
    OZEL_ALAN_3  VARCHAR(100) COLLATE UNICODE_CI,
    ARAC_TURU    VARCHAR(50)  COLLATE UNICODE_CI,
    ARAC_PLAKA   VARCHAR(30)  COLLATE UNICODE_CI,
    TESLIM_EDEN  VARCHAR(100) COLLATE UNICODE_CI,
    TESLIM_ALAN  VARCHAR(100) COLLATE UNICODE_CI,
    HAREKET_TIPI VARCHAR(20)  COLLATE UNICODE_CI,
    STOK_ISLE    SMALLINT,
    CARI_ISLE    SMALLINT,
    CONSTRAINT PK_ALIS PRIMARY KEY (ID)
);
CREATE INDEX ALIS_CARI_TARIH ON ALIS (CARI_KART_ID, TARIH);
ALTER TABLE ALIS ADD CONSTRAINT FK_ALIS_STOK
    FOREIGN KEY (STOK_KART_ID) REFERENCES STOK_KART (ID) USING INDEX ALIS_STOK;
ALTER TABLE ALIS ADD CONSTRAINT FK_ALIS_CARI
    FOREIGN KEY (CARI_KART_ID) REFERENCES CARI_KART (ID) USING INDEX ALIS_CARI;
CREATE INDEX ALIS_TARIH ON ALIS (TARIH);

CREATE TABLE SATIS (
    ID              INTEGER NOT NULL,
    TARIH           DATE,
    SAAT            TIME,
    CARI_KART_ID    INTEGER,
    STOK_KART_ID    INTEGER,
    MIKTAR          NUMERIC(18,4),
    BIRIM           VARCHAR(20)  COLLATE UNICODE_CI,
    BIRIM_FIYAT     NUMERIC(18,6),
    TUTAR           NUMERIC(18,6),
    GUN             INTEGER,
    AY              INTEGER,
    YIL             INTEGER,
    EVRAK_NO        VARCHAR(50)  COLLATE UNICODE_CI,
    NOTLAR          BLOB SUB_TYPE TEXT COLLATE UNICODE_CI,
    VADE_TARIHI     DATE,
    OZEL_ALAN_1     VARCHAR(100) COLLATE UNICODE_CI,
    OZEL_ALAN_2     VARCHAR(100) COLLATE UNICODE_CI,
    OZEL_ALAN_3     VARCHAR(100) COLLATE UNICODE_CI,
    HAREKET_TIPI    VARCHAR(20)  COLLATE UNICODE_CI,
    STOK_ISLE       SMALLINT,
    CARI_ISLE       SMALLINT,
    TESLIM_TARIHI   DATE,
    TESLIM_MIKTARI  NUMERIC(18,4),
    BEKLEYEN_MIKTAR NUMERIC(18,4),
    CONSTRAINT PK_SATIS PRIMARY KEY (ID)
);
CREATE INDEX SATIS_CARI_TARIH ON SATIS (CARI_KART_ID, TARIH);
ALTER TABLE SATIS ADD CONSTRAINT FK_SATIS_STOK
    FOREIGN KEY (STOK_KART_ID) REFERENCES STOK_KART (ID) USING INDEX SATIS_STOK;
ALTER TABLE SATIS ADD CONSTRAINT FK_SATIS_CARI
    FOREIGN KEY (CARI_KART_ID) REFERENCES CARI_KART (ID) USING INDEX SATIS_CARI;
CREATE INDEX SATIS_TARIH ON SATIS (TARIH);
CREATE INDEX SATIS_BEKLEYEN ON SATIS (BEKLEYEN_MIKTAR);

CREATE TABLE SEVKIYAT (
    ID          INTEGER NOT NULL,
    SATIS_ID    INTEGER,
    TARIH       DATE,
    SAAT        TIME,
    EVRAK_NO    VARCHAR(50)  COLLATE UNICODE_CI,
    EVRAK_TURU  VARCHAR(20)  COLLATE UNICODE_CI,
    MIKTAR      NUMERIC(18,4),
    BIRIM       VARCHAR(20)  COLLATE UNICODE_CI,
    ARAC_PLAKA  VARCHAR(30)  COLLATE UNICODE_CI,
    ARAC_TURU   VARCHAR(50)  COLLATE UNICODE_CI,
    TESLIM_EDEN VARCHAR(100) COLLATE UNICODE_CI,
    TESLIM_ALAN VARCHAR(100) COLLATE UNICODE_CI,
    OZEL_ALAN_1 VARCHAR(100) COLLATE UNICODE_CI,
    OZEL_ALAN_2 VARCHAR(100) COLLATE UNICODE_CI,
    OZEL_ALAN_3 VARCHAR(100) COLLATE UNICODE_CI,
    NOTLAR      BLOB SUB_TYPE TEXT COLLATE UNICODE_CI,
    CONSTRAINT PK_SEVKIYAT PRIMARY KEY (ID)
);
CREATE INDEX SEVKIYAT_SATIS ON SEVKIYAT (SATIS_ID);

CREATE TABLE TANIMLAR (
    ID                       INTEGER NOT NULL,
    CARI_KART_OZEL_ALAN_1    VARCHAR(50) COLLATE UNICODE_CI,
    CARI_KART_OZEL_ALAN_2    VARCHAR(50) COLLATE UNICODE_CI,
    CARI_KART_OZEL_ALAN_3    VARCHAR(50) COLLATE UNICODE_CI,
    STOK_KART_OZEL_ALAN_1    VARCHAR(50) COLLATE UNICODE_CI,
    STOK_KART_OZEL_ALAN_2    VARCHAR(50) COLLATE UNICODE_CI,
    STOK_KART_OZEL_ALAN_3    VARCHAR(50) COLLATE UNICODE_CI,
    CARI_HAREKET_OZEL_ALAN_1 VARCHAR(50) COLLATE UNICODE_CI,
    CARI_HAREKET_OZEL_ALAN_2 VARCHAR(50) COLLATE UNICODE_CI,
    CARI_HAREKET_OZEL_ALAN_3 VARCHAR(50) COLLATE UNICODE_CI,
    STOK_HAREKET_OZEL_ALAN_1 VARCHAR(50) COLLATE UNICODE_CI,
    STOK_HAREKET_OZEL_ALAN_2 VARCHAR(50) COLLATE UNICODE_CI,
    STOK_HAREKET_OZEL_ALAN_3 VARCHAR(50) COLLATE UNICODE_CI,
    ALIS_OZEL_ALAN_1         VARCHAR(50) COLLATE UNICODE_CI,
    ALIS_OZEL_ALAN_2         VARCHAR(50) COLLATE UNICODE_CI,
    ALIS_OZEL_ALAN_3         VARCHAR(50) COLLATE UNICODE_CI,
    SATIS_OZEL_ALAN_1        VARCHAR(50) COLLATE UNICODE_CI,
    SATIS_OZEL_ALAN_2        VARCHAR(50) COLLATE UNICODE_CI,
    SATIS_OZEL_ALAN_3        VARCHAR(50) COLLATE UNICODE_CI,
    SEVK_OZEL_ALAN_1         VARCHAR(50) COLLATE UNICODE_CI,
    SEVK_OZEL_ALAN_2         VARCHAR(50) COLLATE UNICODE_CI,
    SEVK_OZEL_ALAN_3         VARCHAR(50) COLLATE UNICODE_CI,
    PARA_ONDALIK             INTEGER,
    MIKTAR_ONDALIK           INTEGER,
    CONSTRAINT PK_TANIMLAR PRIMARY KEY (ID)
);

-- ---------------------------------------------------------------------------------------------
-- Journal writing and merging
-- ---------------------------------------------------------------------------------------------
SET TERM ^ ;

-- The journal slot of the calling transaction: its own one if it had to take one, else
-- its attachment's (taken at the attachment's first write).
CREATE PROCEDURE TOPLAM_YUVASI
RETURNS (YUVA BIGINT)
AS
BEGIN
    YUVA = RDB$GET_CONTEXT('USER_TRANSACTION', 'ZS_TOPLAM_YUVA');
    IF (YUVA IS NULL) THEN
        YUVA = RDB$GET_CONTEXT('USER_SESSION', 'ZS_TOPLAM_YUVA');
    IF (YUVA IS NULL) THEN
    BEGIN
        YUVA = GEN_ID(GEN_TOPLAM_YUVA, 1);
        RDB$SET_CONTEXT('USER_SESSION', 'ZS_TOPLAM_YUVA', YUVA);
    END
    SUSPEND;
END^

-- A slot that another transaction of the same attachment holds (the engine answers at once
-- with a deadlock) is left to it: this transaction continues on a fresh slot of its own.
-- In the writers below the failing statement is the only one with an effect (an UPDATE that
-- changed a row is never followed by another statement), so the fallback never counts a
-- change twice: a handled error undoes only the statement that raised it.
CREATE PROCEDURE YENI_TOPLAM_YUVASI
RETURNS (YUVA BIGINT)
AS
BEGIN
    YUVA = GEN_ID(GEN_TOPLAM_YUVA, 1);
    RDB$SET_CONTEXT('USER_TRANSACTION', 'ZS_TOPLAM_YUVA', YUVA);
    SUSPEND;
END^

-- Adds a change to the card's journal row of this transaction's slot. Every total of the
-- card after the change (debit, credit and balance; in, out and remainder), over all the
-- journal rows this transaction sees, must fit its column, otherwise the change is refused
-- and the statement that made it fails: a card must always read. Other attachments' rows
-- are read as committed (the program reads with record versions, so this never waits); two
-- attachments that each stay within range can still commit a total beyond it together,
-- the card then reads it as empty and the check reports it.
-- The slot row alone may not hold a change that the whole card can (other rows offset it):
-- like a slot held by another transaction it then goes to a fresh slot.
CREATE PROCEDURE CARI_TOPLAM_EKLE (
    CARI_KART_ID INTEGER, BORC NUMERIC(18,6), ALACAK NUMERIC(18,6))
AS
DECLARE YUVA BIGINT;
DECLARE TB BIGINT;
DECLARE KB NUMERIC(18,6);
DECLARE TA BIGINT;
DECLARE KA NUMERIC(18,6);
DECLARE ADI VARCHAR(150) CHARACTER SET UTF8;
BEGIN
    IF (CARI_KART_ID IS NULL OR (BORC = 0 AND ALACAK = 0)) THEN
        EXIT;
    SELECT COALESCE(SUM(TRUNC(T.BORC)), 0) + TRUNC(:BORC),
           COALESCE(SUM(T.BORC - TRUNC(T.BORC)), 0) + (:BORC - TRUNC(:BORC)),
           COALESCE(SUM(TRUNC(T.ALACAK)), 0) + TRUNC(:ALACAK),
           COALESCE(SUM(T.ALACAK - TRUNC(T.ALACAK)), 0) + (:ALACAK - TRUNC(:ALACAK))
    FROM CARI_TOPLAM T WHERE T.CARI_KART_ID = :CARI_KART_ID
    INTO :TB, :KB, :TA, :KA;
    -- Far from the ends of the range (the fractions are a few units at most) the exact
    -- test is not needed.
    IF ((ABS(TB) >= 9000000000000 OR ABS(TA) >= 9000000000000 OR ABS(TB - TA) >= 9000000000000)
        AND (ARALIKTA_TOPLAM6(TB, KB) IS NULL OR ARALIKTA_TOPLAM6(TA, KA) IS NULL
             OR ARALIKTA_TOPLAM6(TB - TA, KB - KA) IS NULL)) THEN
    BEGIN
        ADI = COALESCE((SELECT TRIM(K.UNVANI) FROM CARI_KART K WHERE K.ID = :CARI_KART_ID),
                       CARI_KART_ID);
        EXCEPTION HESAP_TOPLAMI_ARALIK_DISI USING (ADI);
    END
    SELECT YUVA FROM TOPLAM_YUVASI INTO YUVA;
    BEGIN
        UPDATE CARI_TOPLAM T SET T.BORC = T.BORC + :BORC, T.ALACAK = T.ALACAK + :ALACAK
        WHERE T.CARI_KART_ID = :CARI_KART_ID AND T.YUVA = :YUVA;
        IF (ROW_COUNT = 0) THEN
            INSERT INTO CARI_TOPLAM (CARI_KART_ID, YUVA, BAGLANTI, KULLANICI, BORC, ALACAK)
            VALUES (:CARI_KART_ID, :YUVA, CURRENT_CONNECTION, CURRENT_USER, :BORC, :ALACAK);
        WHEN ANY DO
        BEGIN
            SELECT YUVA FROM YENI_TOPLAM_YUVASI INTO YUVA;
            INSERT INTO CARI_TOPLAM (CARI_KART_ID, YUVA, BAGLANTI, KULLANICI, BORC, ALACAK)
            VALUES (:CARI_KART_ID, :YUVA, CURRENT_CONNECTION, CURRENT_USER, :BORC, :ALACAK);
        END
    END
END^

CREATE PROCEDURE STOK_TOPLAM_EKLE (
    STOK_KART_ID INTEGER, GIREN NUMERIC(18,4), CIKAN NUMERIC(18,4))
AS
DECLARE YUVA BIGINT;
DECLARE TG BIGINT;
DECLARE KG NUMERIC(18,4);
DECLARE TC BIGINT;
DECLARE KC NUMERIC(18,4);
DECLARE ADI VARCHAR(150) CHARACTER SET UTF8;
BEGIN
    IF (STOK_KART_ID IS NULL OR (GIREN = 0 AND CIKAN = 0)) THEN
        EXIT;
    SELECT COALESCE(SUM(TRUNC(T.GIREN)), 0) + TRUNC(:GIREN),
           COALESCE(SUM(T.GIREN - TRUNC(T.GIREN)), 0) + (:GIREN - TRUNC(:GIREN)),
           COALESCE(SUM(TRUNC(T.CIKAN)), 0) + TRUNC(:CIKAN),
           COALESCE(SUM(T.CIKAN - TRUNC(T.CIKAN)), 0) + (:CIKAN - TRUNC(:CIKAN))
    FROM STOK_TOPLAM T WHERE T.STOK_KART_ID = :STOK_KART_ID
    INTO :TG, :KG, :TC, :KC;
    IF ((ABS(TG) >= 900000000000000 OR ABS(TC) >= 900000000000000
         OR ABS(TG - TC) >= 900000000000000)
        AND (ARALIKTA_TOPLAM4(TG, KG) IS NULL OR ARALIKTA_TOPLAM4(TC, KC) IS NULL
             OR ARALIKTA_TOPLAM4(TG - TC, KG - KC) IS NULL)) THEN
    BEGIN
        ADI = COALESCE((SELECT TRIM(K.ADI) FROM STOK_KART K WHERE K.ID = :STOK_KART_ID),
                       STOK_KART_ID);
        EXCEPTION STOK_TOPLAMI_ARALIK_DISI USING (ADI);
    END
    SELECT YUVA FROM TOPLAM_YUVASI INTO YUVA;
    BEGIN
        UPDATE STOK_TOPLAM T SET T.GIREN = T.GIREN + :GIREN, T.CIKAN = T.CIKAN + :CIKAN
        WHERE T.STOK_KART_ID = :STOK_KART_ID AND T.YUVA = :YUVA;
        IF (ROW_COUNT = 0) THEN
            INSERT INTO STOK_TOPLAM (STOK_KART_ID, YUVA, BAGLANTI, KULLANICI, GIREN, CIKAN)
            VALUES (:STOK_KART_ID, :YUVA, CURRENT_CONNECTION, CURRENT_USER, :GIREN, :CIKAN);
        WHEN ANY DO
        BEGIN
            SELECT YUVA FROM YENI_TOPLAM_YUVASI INTO YUVA;
            INSERT INTO STOK_TOPLAM (STOK_KART_ID, YUVA, BAGLANTI, KULLANICI, GIREN, CIKAN)
            VALUES (:STOK_KART_ID, :YUVA, CURRENT_CONNECTION, CURRENT_USER, :GIREN, :CIKAN);
        END
    END
END^

-- Merges the journal rows of ended attachments into slot 0. An administrator sees every
-- attachment in MON$ATTACHMENTS, another user sees only his own, so he merges only rows
-- that his own ended attachments wrote. Rows of running attachments are never touched:
-- they may be changed by a transaction that stays open for a long time, and the merge must
-- not wait for it. Each row is added to slot 0 only if this merge really deleted it.
-- One card is merged by one statement (EXECUTE PROCEDURE): a handled error undoes only the
-- failing statement, so a card that another merge is changing at the same moment is undone
-- as a whole and left for the next merge.
CREATE PROCEDURE CARI_TOPLAM_KARTI_BIRLESTIR (KART INTEGER, YONETICI SMALLINT)
AS
DECLARE YUVA BIGINT;
DECLARE B NUMERIC(18,6);
DECLARE A NUMERIC(18,6);
DECLARE SB NUMERIC(18,6) = 0;
DECLARE SA NUMERIC(18,6) = 0;
BEGIN
    FOR SELECT T.YUVA, T.BORC, T.ALACAK FROM CARI_TOPLAM T
        WHERE T.CARI_KART_ID = :KART AND T.YUVA + 0 > 0   -- by the card's key, not by YUVA
          AND (:YONETICI = 1 OR T.KULLANICI = CURRENT_USER)
          AND NOT EXISTS (SELECT 1 FROM MON$ATTACHMENTS M
                          WHERE M.MON$ATTACHMENT_ID = T.BAGLANTI)
        INTO :YUVA, :B, :A
    DO
    BEGIN
        DELETE FROM CARI_TOPLAM T WHERE T.CARI_KART_ID = :KART AND T.YUVA = :YUVA;
        IF (ROW_COUNT = 1) THEN
        BEGIN
            SB = SB + B;
            SA = SA + A;
        END
    END
    UPDATE CARI_TOPLAM T SET T.BORC = T.BORC + :SB, T.ALACAK = T.ALACAK + :SA
    WHERE T.CARI_KART_ID = :KART AND T.YUVA = 0;
    IF (ROW_COUNT = 0) THEN
        INSERT INTO CARI_TOPLAM (CARI_KART_ID, YUVA, BORC, ALACAK) VALUES (:KART, 0, :SB, :SA);
END^

CREATE PROCEDURE STOK_TOPLAM_KARTI_BIRLESTIR (KART INTEGER, YONETICI SMALLINT)
AS
DECLARE YUVA BIGINT;
DECLARE G NUMERIC(18,4);
DECLARE C NUMERIC(18,4);
DECLARE SG NUMERIC(18,4) = 0;
DECLARE SC NUMERIC(18,4) = 0;
BEGIN
    FOR SELECT T.YUVA, T.GIREN, T.CIKAN FROM STOK_TOPLAM T
        WHERE T.STOK_KART_ID = :KART AND T.YUVA + 0 > 0   -- by the card's key, not by YUVA
          AND (:YONETICI = 1 OR T.KULLANICI = CURRENT_USER)
          AND NOT EXISTS (SELECT 1 FROM MON$ATTACHMENTS M
                          WHERE M.MON$ATTACHMENT_ID = T.BAGLANTI)
        INTO :YUVA, :G, :C
    DO
    BEGIN
        DELETE FROM STOK_TOPLAM T WHERE T.STOK_KART_ID = :KART AND T.YUVA = :YUVA;
        IF (ROW_COUNT = 1) THEN
        BEGIN
            SG = SG + G;
            SC = SC + C;
        END
    END
    UPDATE STOK_TOPLAM T SET T.GIREN = T.GIREN + :SG, T.CIKAN = T.CIKAN + :SC
    WHERE T.STOK_KART_ID = :KART AND T.YUVA = 0;
    IF (ROW_COUNT = 0) THEN
        INSERT INTO STOK_TOPLAM (STOK_KART_ID, YUVA, GIREN, CIKAN) VALUES (:KART, 0, :SG, :SC);
END^

-- Returns the number of cards merged.
CREATE PROCEDURE TOPLAMLARI_BIRLESTIR
RETURNS (BIRLESEN INTEGER)
AS
DECLARE YONETICI SMALLINT = 0;
DECLARE KART INTEGER;
BEGIN
    BIRLESEN = 0;
    IF (CURRENT_USER = 'SYSDBA' OR CURRENT_ROLE = 'RDB$ADMIN'
        OR EXISTS (SELECT 1 FROM RDB$RELATIONS R
                   WHERE R.RDB$RELATION_NAME = 'RDB$DATABASE'
                     AND R.RDB$OWNER_NAME = CURRENT_USER)) THEN
        YONETICI = 1;

    FOR SELECT DISTINCT T.CARI_KART_ID FROM CARI_TOPLAM T
        WHERE T.YUVA > 0
          AND (:YONETICI = 1 OR T.KULLANICI = CURRENT_USER)
          AND NOT EXISTS (SELECT 1 FROM MON$ATTACHMENTS M
                          WHERE M.MON$ATTACHMENT_ID = T.BAGLANTI)
        INTO :KART
    DO
    BEGIN
        EXECUTE PROCEDURE CARI_TOPLAM_KARTI_BIRLESTIR(:KART, :YONETICI);
        BIRLESEN = BIRLESEN + 1;
        WHEN ANY DO
        BEGIN
        END
    END

    FOR SELECT DISTINCT T.STOK_KART_ID FROM STOK_TOPLAM T
        WHERE T.YUVA > 0
          AND (:YONETICI = 1 OR T.KULLANICI = CURRENT_USER)
          AND NOT EXISTS (SELECT 1 FROM MON$ATTACHMENTS M
                          WHERE M.MON$ATTACHMENT_ID = T.BAGLANTI)
        INTO :KART
    DO
    BEGIN
        EXECUTE PROCEDURE STOK_TOPLAM_KARTI_BIRLESTIR(:KART, :YONETICI);
        BIRLESEN = BIRLESEN + 1;
        WHEN ANY DO
        BEGIN
        END
    END
    SUSPEND;
END^

-- ---------------------------------------------------------------------------------------------
-- Produced movements. The owner's triggers write them through these procedures, which mark
-- the one row being written (USER_TRANSACTION.ZS_URETIM = 'CARI_HAREKET:<ID>' or
-- 'STOK_HAREKET:<ID>'), the movement triggers accept changes of a produced row's owned
-- columns, and its deletion, only under that mark.
-- ---------------------------------------------------------------------------------------------
CREATE PROCEDURE URETILMIS_CARI_HAREKET_YAZ (
    ID               INTEGER,
    ISLEM_YERI       VARCHAR(5)   CHARACTER SET UTF8,
    CARI_KART_ID     INTEGER,
    TARIH            DATE,
    ACIKLAMA         VARCHAR(200) CHARACTER SET UTF8,
    EVRAK_TIPI       VARCHAR(20)  CHARACTER SET UTF8,
    EVRAK_NO         VARCHAR(50)  CHARACTER SET UTF8,
    BORC_ALACAK      VARCHAR(1)   CHARACTER SET UTF8,
    TUTAR            NUMERIC(18,6),
    VADE_TARIHI      DATE,
    BIRIM            VARCHAR(20)  CHARACTER SET UTF8,
    MIKTAR           NUMERIC(18,4),
    BIRIM_FIYAT      NUMERIC(18,6),
    STOK_HAREKET_ID  INTEGER,
    STOK_KART_ID     INTEGER,
    STOK_GIRIS_CIKIS VARCHAR(1)   CHARACTER SET UTF8,
    ALIS_ID          INTEGER,
    SATIS_ID         INTEGER)
RETURNS (YAZILAN_ID INTEGER)
AS
DECLARE ONCEKI VARCHAR(255);
BEGIN
    -- A new row takes the next free key: rows written with keys of their own (imports)
    -- may already use the generator's next value.
    IF (ID IS NULL OR NOT EXISTS (SELECT 1 FROM CARI_HAREKET H
                                  WHERE H.ID = :ID AND H.EDIT_RECORD = 1)) THEN
    BEGIN
        ID = GEN_ID(GEN_CARI_HAREKET_ID, 1);
        WHILE (EXISTS (SELECT 1 FROM CARI_HAREKET H WHERE H.ID = :ID)) DO
            ID = GEN_ID(GEN_CARI_HAREKET_ID, 1);
    END
    YAZILAN_ID = ID;
    ONCEKI = RDB$GET_CONTEXT('USER_TRANSACTION', 'ZS_URETIM');
    RDB$SET_CONTEXT('USER_TRANSACTION', 'ZS_URETIM', 'CARI_HAREKET:' || ID);
    IF (EXISTS (SELECT 1 FROM CARI_HAREKET H WHERE H.ID = :ID)) THEN
        UPDATE CARI_HAREKET H SET
            H.CARI_KART_ID = :CARI_KART_ID, H.TARIH = :TARIH, H.ACIKLAMA = :ACIKLAMA,
            H.EVRAK_TIPI = :EVRAK_TIPI, H.EVRAK_NO = :EVRAK_NO, H.BORC_ALACAK = :BORC_ALACAK,
            H.TUTAR = :TUTAR, H.ISLEM_YERI = :ISLEM_YERI, H.VADE_TARIHI = :VADE_TARIHI,
            H.BIRIM = :BIRIM, H.MIKTAR = :MIKTAR, H.BIRIM_FIYAT = :BIRIM_FIYAT,
            H.EDIT_RECORD = 1, H.STOK_HAREKET_ID = :STOK_HAREKET_ID,
            H.STOK_KART_ID = :STOK_KART_ID, H.STOK_GIRIS_CIKIS = :STOK_GIRIS_CIKIS,
            H.ALIS_ID = :ALIS_ID, H.SATIS_ID = :SATIS_ID, H.TAKSIT_SATIS = NULL
        WHERE H.ID = :ID
          AND (H.CARI_KART_ID IS DISTINCT FROM :CARI_KART_ID
               OR H.TARIH IS DISTINCT FROM :TARIH
               OR H.ACIKLAMA COLLATE UTF8 IS DISTINCT FROM :ACIKLAMA
               OR H.EVRAK_TIPI COLLATE UTF8 IS DISTINCT FROM :EVRAK_TIPI
               OR H.EVRAK_NO COLLATE UTF8 IS DISTINCT FROM :EVRAK_NO
               OR H.BORC_ALACAK COLLATE UTF8 IS DISTINCT FROM :BORC_ALACAK
               OR H.TUTAR IS DISTINCT FROM :TUTAR
               OR H.ISLEM_YERI COLLATE UTF8 IS DISTINCT FROM :ISLEM_YERI
               OR H.VADE_TARIHI IS DISTINCT FROM :VADE_TARIHI
               OR H.BIRIM COLLATE UTF8 IS DISTINCT FROM :BIRIM
               OR H.MIKTAR IS DISTINCT FROM :MIKTAR
               OR H.BIRIM_FIYAT IS DISTINCT FROM :BIRIM_FIYAT
               OR H.EDIT_RECORD IS DISTINCT FROM 1
               OR H.STOK_HAREKET_ID IS DISTINCT FROM :STOK_HAREKET_ID
               OR H.STOK_KART_ID IS DISTINCT FROM :STOK_KART_ID
               OR H.STOK_GIRIS_CIKIS COLLATE UTF8 IS DISTINCT FROM :STOK_GIRIS_CIKIS
               OR H.ALIS_ID IS DISTINCT FROM :ALIS_ID
               OR H.SATIS_ID IS DISTINCT FROM :SATIS_ID
               OR H.TAKSIT_SATIS IS NOT NULL);
    ELSE
        INSERT INTO CARI_HAREKET (ID, CARI_KART_ID, TARIH, ACIKLAMA, EVRAK_TIPI, EVRAK_NO,
            BORC_ALACAK, TUTAR, ISLEM_YERI, VADE_TARIHI, BIRIM, MIKTAR, BIRIM_FIYAT,
            EDIT_RECORD, STOK_HAREKET_ID, STOK_KART_ID, STOK_GIRIS_CIKIS, ALIS_ID, SATIS_ID)
        VALUES (:ID, :CARI_KART_ID, :TARIH, :ACIKLAMA, :EVRAK_TIPI, :EVRAK_NO,
            :BORC_ALACAK, :TUTAR, :ISLEM_YERI, :VADE_TARIHI, :BIRIM, :MIKTAR, :BIRIM_FIYAT,
            1, :STOK_HAREKET_ID, :STOK_KART_ID, :STOK_GIRIS_CIKIS, :ALIS_ID, :SATIS_ID);
    RDB$SET_CONTEXT('USER_TRANSACTION', 'ZS_URETIM', ONCEKI);
    WHEN ANY DO
    BEGIN
        RDB$SET_CONTEXT('USER_TRANSACTION', 'ZS_URETIM', ONCEKI);
        EXCEPTION;
    END
END^

CREATE PROCEDURE URETILMIS_STOK_HAREKET_YAZ (
    ID           INTEGER,
    ISLEM_YERI   VARCHAR(5)   CHARACTER SET UTF8,
    STOK_KART_ID INTEGER,
    CARI_KART_ID INTEGER,
    TARIH        DATE,
    ACIKLAMA     VARCHAR(200) CHARACTER SET UTF8,
    HAREKET_TIPI VARCHAR(20)  CHARACTER SET UTF8,
    EVRAK_NO     VARCHAR(50)  CHARACTER SET UTF8,
    GIRIS_CIKIS  VARCHAR(1)   CHARACTER SET UTF8,
    VADE_TARIHI  DATE,
    BIRIM        VARCHAR(20)  CHARACTER SET UTF8,
    MIKTAR       NUMERIC(18,4),
    BIRIM_FIYAT  NUMERIC(18,6),
    ALIS_ID      INTEGER,
    SATIS_ID     INTEGER)
RETURNS (YAZILAN_ID INTEGER)
AS
DECLARE ONCEKI VARCHAR(255);
BEGIN
    IF (ID IS NULL OR NOT EXISTS (SELECT 1 FROM STOK_HAREKET H
                                  WHERE H.ID = :ID AND H.EDIT_RECORD = 1)) THEN
    BEGIN
        ID = GEN_ID(GEN_STOK_HAREKET_ID, 1);
        WHILE (EXISTS (SELECT 1 FROM STOK_HAREKET H WHERE H.ID = :ID)) DO
            ID = GEN_ID(GEN_STOK_HAREKET_ID, 1);
    END
    YAZILAN_ID = ID;
    ONCEKI = RDB$GET_CONTEXT('USER_TRANSACTION', 'ZS_URETIM');
    RDB$SET_CONTEXT('USER_TRANSACTION', 'ZS_URETIM', 'STOK_HAREKET:' || ID);
    IF (EXISTS (SELECT 1 FROM STOK_HAREKET H WHERE H.ID = :ID)) THEN
        UPDATE STOK_HAREKET H SET
            H.STOK_KART_ID = :STOK_KART_ID, H.CARI_KART_ID = :CARI_KART_ID, H.TARIH = :TARIH,
            H.ACIKLAMA = :ACIKLAMA, H.HAREKET_TIPI = :HAREKET_TIPI, H.EVRAK_NO = :EVRAK_NO,
            H.GIRIS_CIKIS = :GIRIS_CIKIS, H.ISLEM_YERI = :ISLEM_YERI,
            H.VADE_TARIHI = :VADE_TARIHI, H.BIRIM = :BIRIM, H.MIKTAR = :MIKTAR,
            H.BIRIM_FIYAT = :BIRIM_FIYAT, H.EDIT_RECORD = 1, H.CARI_KAYIT_TIPI = NULL,
            H.CARI_HAREKET_ID = NULL, H.ALIS_ID = :ALIS_ID, H.SATIS_ID = :SATIS_ID
        WHERE H.ID = :ID
          AND (H.STOK_KART_ID IS DISTINCT FROM :STOK_KART_ID
               OR H.CARI_KART_ID IS DISTINCT FROM :CARI_KART_ID
               OR H.TARIH IS DISTINCT FROM :TARIH
               OR H.ACIKLAMA COLLATE UTF8 IS DISTINCT FROM :ACIKLAMA
               OR H.HAREKET_TIPI COLLATE UTF8 IS DISTINCT FROM :HAREKET_TIPI
               OR H.EVRAK_NO COLLATE UTF8 IS DISTINCT FROM :EVRAK_NO
               OR H.GIRIS_CIKIS COLLATE UTF8 IS DISTINCT FROM :GIRIS_CIKIS
               OR H.ISLEM_YERI COLLATE UTF8 IS DISTINCT FROM :ISLEM_YERI
               OR H.VADE_TARIHI IS DISTINCT FROM :VADE_TARIHI
               OR H.BIRIM COLLATE UTF8 IS DISTINCT FROM :BIRIM
               OR H.MIKTAR IS DISTINCT FROM :MIKTAR
               OR H.BIRIM_FIYAT IS DISTINCT FROM :BIRIM_FIYAT
               OR H.EDIT_RECORD IS DISTINCT FROM 1
               OR H.CARI_KAYIT_TIPI IS NOT NULL
               OR H.CARI_HAREKET_ID IS NOT NULL
               OR H.ALIS_ID IS DISTINCT FROM :ALIS_ID
               OR H.SATIS_ID IS DISTINCT FROM :SATIS_ID);
    ELSE
        INSERT INTO STOK_HAREKET (ID, STOK_KART_ID, CARI_KART_ID, TARIH, ACIKLAMA,
            HAREKET_TIPI, EVRAK_NO, GIRIS_CIKIS, ISLEM_YERI, VADE_TARIHI, BIRIM, MIKTAR,
            BIRIM_FIYAT, EDIT_RECORD, ALIS_ID, SATIS_ID)
        VALUES (:ID, :STOK_KART_ID, :CARI_KART_ID, :TARIH, :ACIKLAMA,
            :HAREKET_TIPI, :EVRAK_NO, :GIRIS_CIKIS, :ISLEM_YERI, :VADE_TARIHI, :BIRIM, :MIKTAR,
            :BIRIM_FIYAT, 1, :ALIS_ID, :SATIS_ID);
    RDB$SET_CONTEXT('USER_TRANSACTION', 'ZS_URETIM', ONCEKI);
    WHEN ANY DO
    BEGIN
        RDB$SET_CONTEXT('USER_TRANSACTION', 'ZS_URETIM', ONCEKI);
        EXCEPTION;
    END
END^

CREATE PROCEDURE URETILMIS_HAREKET_SIL (TABLO VARCHAR(12), ID INTEGER)
AS
DECLARE ONCEKI VARCHAR(255);
BEGIN
    ONCEKI = RDB$GET_CONTEXT('USER_TRANSACTION', 'ZS_URETIM');
    RDB$SET_CONTEXT('USER_TRANSACTION', 'ZS_URETIM', TABLO || ':' || ID);
    IF (TABLO = 'CARI_HAREKET') THEN
        DELETE FROM CARI_HAREKET H WHERE H.ID = :ID;
    ELSE
        DELETE FROM STOK_HAREKET H WHERE H.ID = :ID;
    RDB$SET_CONTEXT('USER_TRANSACTION', 'ZS_URETIM', ONCEKI);
    WHEN ANY DO
    BEGIN
        RDB$SET_CONTEXT('USER_TRANSACTION', 'ZS_URETIM', ONCEKI);
        EXCEPTION;
    END
END^

-- The one stock movement and the one account movement that a purchase or sale owns:
-- written when wanted (reusing the existing row and its key), deleted otherwise, any
-- further produced row of the same owner is deleted too.
CREATE PROCEDURE TICARI_HAREKETLERI_YAZ (
    KAYNAK        VARCHAR(5) CHARACTER SET UTF8,   -- 'ALIS' or 'SATIS'
    KAYNAK_ID     INTEGER,
    STOK_ISTENIR  SMALLINT,
    CARI_ISTENIR  SMALLINT,
    GIRIS_CIKIS   VARCHAR(1)   CHARACTER SET UTF8,
    BORC_ALACAK   VARCHAR(1)   CHARACTER SET UTF8,
    ACIKLAMA      VARCHAR(200) CHARACTER SET UTF8,
    EVRAK_TIPI    VARCHAR(20)  CHARACTER SET UTF8,
    CARI_KART_ID  INTEGER,
    STOK_KART_ID  INTEGER,
    TARIH         DATE,
    HAREKET_TIPI  VARCHAR(20)  CHARACTER SET UTF8,
    EVRAK_NO      VARCHAR(50)  CHARACTER SET UTF8,
    VADE_TARIHI   DATE,
    BIRIM         VARCHAR(20)  CHARACTER SET UTF8,
    MIKTAR        NUMERIC(18,4),
    BIRIM_FIYAT   NUMERIC(18,6),
    TUTAR         NUMERIC(18,6))
AS
DECLARE SH_ID INTEGER;
DECLARE CH_ID INTEGER;
DECLARE FAZLA INTEGER;
DECLARE ALIS_ID INTEGER;
DECLARE SATIS_ID INTEGER;
BEGIN
    IF (KAYNAK = 'ALIS') THEN
        ALIS_ID = KAYNAK_ID;
    ELSE
        SATIS_ID = KAYNAK_ID;

    -- Only rows of this owner are looked up, by exact key: a lookup that walked other rows
    -- would wait for other users' open transactions under NO RECORD_VERSION.
    SH_ID = NULL;
    IF (KAYNAK = 'ALIS') THEN
        FOR SELECT H.ID FROM STOK_HAREKET H
            WHERE H.ALIS_ID = :KAYNAK_ID AND H.ISLEM_YERI = 'ALIS' AND H.EDIT_RECORD = 1
            INTO :FAZLA
        DO
        BEGIN
            IF (SH_ID IS NULL AND STOK_ISTENIR = 1) THEN
                SH_ID = FAZLA;
            ELSE
                EXECUTE PROCEDURE URETILMIS_HAREKET_SIL('STOK_HAREKET', :FAZLA);
        END
    ELSE
        FOR SELECT H.ID FROM STOK_HAREKET H
            WHERE H.SATIS_ID = :KAYNAK_ID AND H.ISLEM_YERI = 'SATIS' AND H.EDIT_RECORD = 1
            INTO :FAZLA
        DO
        BEGIN
            IF (SH_ID IS NULL AND STOK_ISTENIR = 1) THEN
                SH_ID = FAZLA;
            ELSE
                EXECUTE PROCEDURE URETILMIS_HAREKET_SIL('STOK_HAREKET', :FAZLA);
        END
    IF (STOK_ISTENIR = 1) THEN
        EXECUTE PROCEDURE URETILMIS_STOK_HAREKET_YAZ(:SH_ID, :KAYNAK, :STOK_KART_ID,
            :CARI_KART_ID, :TARIH, :ACIKLAMA, :HAREKET_TIPI, :EVRAK_NO, :GIRIS_CIKIS,
            :VADE_TARIHI, :BIRIM, :MIKTAR, :BIRIM_FIYAT, :ALIS_ID, :SATIS_ID)
            RETURNING_VALUES :SH_ID;

    CH_ID = NULL;
    IF (KAYNAK = 'ALIS') THEN
        FOR SELECT H.ID FROM CARI_HAREKET H
            WHERE H.ALIS_ID = :KAYNAK_ID AND H.ISLEM_YERI = 'ALIS' AND H.EDIT_RECORD = 1
            INTO :FAZLA
        DO
        BEGIN
            IF (CH_ID IS NULL AND CARI_ISTENIR = 1) THEN
                CH_ID = FAZLA;
            ELSE
                EXECUTE PROCEDURE URETILMIS_HAREKET_SIL('CARI_HAREKET', :FAZLA);
        END
    ELSE
        FOR SELECT H.ID FROM CARI_HAREKET H
            WHERE H.SATIS_ID = :KAYNAK_ID AND H.ISLEM_YERI = 'SATIS' AND H.EDIT_RECORD = 1
            INTO :FAZLA
        DO
        BEGIN
            IF (CH_ID IS NULL AND CARI_ISTENIR = 1) THEN
                CH_ID = FAZLA;
            ELSE
                EXECUTE PROCEDURE URETILMIS_HAREKET_SIL('CARI_HAREKET', :FAZLA);
        END
    IF (CARI_ISTENIR = 1) THEN
        EXECUTE PROCEDURE URETILMIS_CARI_HAREKET_YAZ(:CH_ID, :KAYNAK, :CARI_KART_ID, :TARIH,
            :ACIKLAMA, :EVRAK_TIPI, :EVRAK_NO, :BORC_ALACAK, :TUTAR, :VADE_TARIHI, :BIRIM,
            :MIKTAR, :BIRIM_FIYAT, NULL, :STOK_KART_ID, :GIRIS_CIKIS, :ALIS_ID, :SATIS_ID)
            RETURNING_VALUES :CH_ID;
END^

-- The copy bypass (see the top of this file). NULL clears the mark.
CREATE PROCEDURE KOPYA_ISLEMSIZ (TABLO VARCHAR(10), KAYIT_ID INTEGER)
AS
BEGIN
    IF (TABLO = 'ALIS') THEN
        RDB$SET_CONTEXT('USER_TRANSACTION', 'ALIS_KOPYA_ID', KAYIT_ID);
    ELSE IF (TABLO = 'SATIS') THEN
        RDB$SET_CONTEXT('USER_TRANSACTION', 'SATIS_KOPYA_ID', KAYIT_ID);
END^

-- ---------------------------------------------------------------------------------------------
-- Account movements
-- ---------------------------------------------------------------------------------------------
CREATE TRIGGER T_CARI_HAREKET_BIU FOR CARI_HAREKET
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
DECLARE URETIMDE BOOLEAN;
BEGIN
    URETIMDE = COALESCE(
        RDB$GET_CONTEXT('USER_TRANSACTION', 'ZS_URETIM') = 'CARI_HAREKET:' || NEW.ID, FALSE);
    IF (NOT URETIMDE) THEN
    BEGIN
        IF (INSERTING) THEN
        BEGIN
            -- A row the program starts (also a copy of a produced one) is its own row.
            NEW.EDIT_RECORD = 0;
            NEW.STOK_HAREKET_ID = NULL;
            NEW.STOK_KART_ID = NULL;
            NEW.STOK_GIRIS_CIKIS = NULL;
            NEW.ALIS_ID = NULL;
        END
        ELSE
        BEGIN
            NEW.EDIT_RECORD = OLD.EDIT_RECORD;
            NEW.STOK_HAREKET_ID = OLD.STOK_HAREKET_ID;
            NEW.STOK_KART_ID = OLD.STOK_KART_ID;
            NEW.STOK_GIRIS_CIKIS = OLD.STOK_GIRIS_CIKIS;
            NEW.ALIS_ID = OLD.ALIS_ID;
            IF (OLD.EDIT_RECORD = 1) THEN
            BEGIN
                -- Produced row: what comes from the owner stays as the owner wrote it.
                NEW.ID = OLD.ID;
                NEW.CARI_KART_ID = OLD.CARI_KART_ID;
                NEW.TARIH = OLD.TARIH;
                NEW.ACIKLAMA = OLD.ACIKLAMA;
                NEW.EVRAK_TIPI = OLD.EVRAK_TIPI;
                NEW.EVRAK_NO = OLD.EVRAK_NO;
                NEW.BORC_ALACAK = OLD.BORC_ALACAK;
                NEW.TUTAR = OLD.TUTAR;
                NEW.ISLEM_YERI = OLD.ISLEM_YERI;
                NEW.VADE_TARIHI = OLD.VADE_TARIHI;
                NEW.BIRIM = OLD.BIRIM;
                NEW.MIKTAR = OLD.MIKTAR;
                NEW.BIRIM_FIYAT = OLD.BIRIM_FIYAT;
                NEW.SATIS_ID = OLD.SATIS_ID;
                NEW.TAKSIT_SATIS = OLD.TAKSIT_SATIS;
            END
        END
    END
    NEW.BORC_TUTAR = IIF(NEW.BORC_ALACAK = 'B', COALESCE(NEW.TUTAR, 0), 0);
    NEW.ALACAK_TUTAR = IIF(NEW.BORC_ALACAK = 'A', COALESCE(NEW.TUTAR, 0), 0);
    NEW.YIL = EXTRACT(YEAR FROM NEW.TARIH);
    NEW.AY = EXTRACT(MONTH FROM NEW.TARIH);
END^

CREATE TRIGGER T_CARI_HAREKET_BD FOR CARI_HAREKET
ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
    IF (OLD.EDIT_RECORD = 1
        AND RDB$GET_CONTEXT('USER_TRANSACTION', 'ZS_URETIM')
            IS DISTINCT FROM 'CARI_HAREKET:' || OLD.ID
        AND (EXISTS (SELECT 1 FROM STOK_HAREKET S WHERE S.ID = OLD.STOK_HAREKET_ID)
             OR EXISTS (SELECT 1 FROM ALIS A WHERE A.ID = OLD.ALIS_ID)
             OR (OLD.ISLEM_YERI = 'SATIS'
                 AND EXISTS (SELECT 1 FROM SATIS S WHERE S.ID = OLD.SATIS_ID)))) THEN
        EXCEPTION URETILMIS_HAREKET;
END^

CREATE TRIGGER T_CARI_HAREKET_AIUD FOR CARI_HAREKET
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
DECLARE FARK BOOLEAN = FALSE;
DECLARE B NUMERIC(18,6);
DECLARE A NUMERIC(18,6);
BEGIN
    IF (UPDATING AND OLD.CARI_KART_ID IS NOT DISTINCT FROM NEW.CARI_KART_ID) THEN
    BEGIN
        -- A change of sign between two huge amounts has no difference that fits: it is
        -- taken out and put back instead.
        B = COALESCE(NEW.BORC_TUTAR, 0) - COALESCE(OLD.BORC_TUTAR, 0);
        A = COALESCE(NEW.ALACAK_TUTAR, 0) - COALESCE(OLD.ALACAK_TUTAR, 0);
        FARK = TRUE;
        WHEN ANY DO
            FARK = FALSE;
    END
    IF (FARK) THEN
        EXECUTE PROCEDURE CARI_TOPLAM_EKLE(NEW.CARI_KART_ID, :B, :A);
    ELSE
    BEGIN
        IF (NOT INSERTING) THEN
            EXECUTE PROCEDURE CARI_TOPLAM_EKLE(OLD.CARI_KART_ID,
                -COALESCE(OLD.BORC_TUTAR, 0), -COALESCE(OLD.ALACAK_TUTAR, 0));
        IF (NOT DELETING) THEN
            EXECUTE PROCEDURE CARI_TOPLAM_EKLE(NEW.CARI_KART_ID,
                COALESCE(NEW.BORC_TUTAR, 0), COALESCE(NEW.ALACAK_TUTAR, 0));
    END
END^

-- ---------------------------------------------------------------------------------------------
-- Stock movements
-- ---------------------------------------------------------------------------------------------
CREATE TRIGGER T_STOK_HAREKET_BIU FOR STOK_HAREKET
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
DECLARE URETIMDE BOOLEAN;
DECLARE CH_ID INTEGER;
DECLARE FAZLA INTEGER;
DECLARE YON VARCHAR(1) CHARACTER SET UTF8;
BEGIN
    URETIMDE = COALESCE(
        RDB$GET_CONTEXT('USER_TRANSACTION', 'ZS_URETIM') = 'STOK_HAREKET:' || NEW.ID, FALSE);
    IF (NOT URETIMDE) THEN
    BEGIN
        IF (INSERTING) THEN
        BEGIN
            NEW.EDIT_RECORD = 0;
            NEW.CARI_KAYIT_TIPI = NULL;
            NEW.CARI_HAREKET_ID = NULL;
            NEW.ALIS_ID = NULL;
            NEW.SATIS_ID = NULL;
        END
        ELSE
        BEGIN
            NEW.EDIT_RECORD = OLD.EDIT_RECORD;
            NEW.CARI_KAYIT_TIPI = OLD.CARI_KAYIT_TIPI;
            NEW.CARI_HAREKET_ID = OLD.CARI_HAREKET_ID;
            NEW.ALIS_ID = OLD.ALIS_ID;
            NEW.SATIS_ID = OLD.SATIS_ID;
            IF (OLD.EDIT_RECORD = 1) THEN
            BEGIN
                NEW.ID = OLD.ID;
                NEW.STOK_KART_ID = OLD.STOK_KART_ID;
                NEW.CARI_KART_ID = OLD.CARI_KART_ID;
                NEW.TARIH = OLD.TARIH;
                NEW.ACIKLAMA = OLD.ACIKLAMA;
                NEW.HAREKET_TIPI = OLD.HAREKET_TIPI;
                NEW.EVRAK_NO = OLD.EVRAK_NO;
                NEW.GIRIS_CIKIS = OLD.GIRIS_CIKIS;
                NEW.ISLEM_YERI = OLD.ISLEM_YERI;
                NEW.VADE_TARIHI = OLD.VADE_TARIHI;
                NEW.BIRIM = OLD.BIRIM;
                NEW.MIKTAR = OLD.MIKTAR;
                NEW.BIRIM_FIYAT = OLD.BIRIM_FIYAT;
            END
        END
    END
    NEW.TUTAR = TUTAR_HESAPLA(NEW.MIKTAR, NEW.BIRIM_FIYAT);
    NEW.GIRIS_MIKTARI = IIF(NEW.GIRIS_CIKIS = 'G', COALESCE(NEW.MIKTAR, 0), 0);
    NEW.CIKIS_MIKTARI = IIF(NEW.GIRIS_CIKIS = 'C', COALESCE(NEW.MIKTAR, 0), 0);
    NEW.YIL = EXTRACT(YEAR FROM NEW.TARIH);
    NEW.AY = EXTRACT(MONTH FROM NEW.TARIH);

    IF (NEW.EDIT_RECORD = 1) THEN
        EXIT;

    -- A stock movement entered with an account posts to the account (data rule R5).
    CH_ID = NULL;
    FOR SELECT H.ID FROM CARI_HAREKET H
        WHERE H.STOK_HAREKET_ID = NEW.ID AND H.EDIT_RECORD = 1
        ORDER BY IIF(H.ID = NEW.CARI_HAREKET_ID, 0, 1)
        INTO :FAZLA
    DO
    BEGIN
        IF (CH_ID IS NULL AND NEW.ISLEM_YERI = 'SH' AND NEW.CARI_KART_ID IS NOT NULL) THEN
            CH_ID = FAZLA;
        ELSE
            EXECUTE PROCEDURE URETILMIS_HAREKET_SIL('CARI_HAREKET', :FAZLA);
    END
    IF (NEW.ISLEM_YERI = 'SH' AND NEW.CARI_KART_ID IS NOT NULL) THEN
    BEGIN
        YON = CASE WHEN NEW.GIRIS_CIKIS = 'G' THEN 'A'
                   WHEN NEW.GIRIS_CIKIS = 'C' THEN 'B' ELSE '-' END;
        EXECUTE PROCEDURE URETILMIS_CARI_HAREKET_YAZ(:CH_ID, 'SH', NEW.CARI_KART_ID,
            NEW.TARIH, NEW.ACIKLAMA, NEW.HAREKET_TIPI, NEW.EVRAK_NO, :YON, NEW.TUTAR,
            NEW.VADE_TARIHI, NEW.BIRIM, NEW.MIKTAR, NEW.BIRIM_FIYAT, NEW.ID,
            NEW.STOK_KART_ID, NEW.GIRIS_CIKIS, NULL, NULL)
            RETURNING_VALUES :CH_ID;
        NEW.CARI_HAREKET_ID = CH_ID;
        NEW.CARI_KAYIT_TIPI = YON;
    END
    ELSE
    BEGIN
        NEW.CARI_HAREKET_ID = NULL;
        NEW.CARI_KAYIT_TIPI = NULL;
    END
END^

CREATE TRIGGER T_STOK_HAREKET_BD FOR STOK_HAREKET
ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
    IF (OLD.EDIT_RECORD = 1
        AND RDB$GET_CONTEXT('USER_TRANSACTION', 'ZS_URETIM')
            IS DISTINCT FROM 'STOK_HAREKET:' || OLD.ID
        AND (EXISTS (SELECT 1 FROM ALIS A WHERE A.ID = OLD.ALIS_ID)
             OR EXISTS (SELECT 1 FROM SATIS S WHERE S.ID = OLD.SATIS_ID))) THEN
        EXCEPTION URETILMIS_HAREKET;
END^

CREATE TRIGGER T_STOK_HAREKET_AIUD FOR STOK_HAREKET
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
DECLARE FAZLA INTEGER;
DECLARE FARK BOOLEAN = FALSE;
DECLARE G NUMERIC(18,4);
DECLARE C NUMERIC(18,4);
BEGIN
    IF (UPDATING AND OLD.STOK_KART_ID IS NOT DISTINCT FROM NEW.STOK_KART_ID) THEN
    BEGIN
        G = COALESCE(NEW.GIRIS_MIKTARI, 0) - COALESCE(OLD.GIRIS_MIKTARI, 0);
        C = COALESCE(NEW.CIKIS_MIKTARI, 0) - COALESCE(OLD.CIKIS_MIKTARI, 0);
        FARK = TRUE;
        WHEN ANY DO
            FARK = FALSE;
    END
    IF (FARK) THEN
        EXECUTE PROCEDURE STOK_TOPLAM_EKLE(NEW.STOK_KART_ID, :G, :C);
    ELSE
    BEGIN
        IF (NOT INSERTING) THEN
            EXECUTE PROCEDURE STOK_TOPLAM_EKLE(OLD.STOK_KART_ID,
                -COALESCE(OLD.GIRIS_MIKTARI, 0), -COALESCE(OLD.CIKIS_MIKTARI, 0));
        IF (NOT DELETING) THEN
            EXECUTE PROCEDURE STOK_TOPLAM_EKLE(NEW.STOK_KART_ID,
                COALESCE(NEW.GIRIS_MIKTARI, 0), COALESCE(NEW.CIKIS_MIKTARI, 0));
    END
    IF (DELETING) THEN
        FOR SELECT H.ID FROM CARI_HAREKET H
            WHERE H.STOK_HAREKET_ID = OLD.ID AND H.EDIT_RECORD = 1
            INTO :FAZLA
        DO
            EXECUTE PROCEDURE URETILMIS_HAREKET_SIL('CARI_HAREKET', :FAZLA);
END^

-- ---------------------------------------------------------------------------------------------
-- Purchases. T_ALIS_BU does all the processing of a written purchase, on insert as well
-- as on update, so that switching it off (the old way of copying) still stores a row
-- unprocessed, the copy bypass of KOPYA_ISLEMSIZ skips it for one row only.
-- ---------------------------------------------------------------------------------------------
CREATE TRIGGER T_ALIS_BU FOR ALIS
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
DECLARE IADE BOOLEAN;
DECLARE ACILIS BOOLEAN;
BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'ALIS_KOPYA_ID') = CAST(NEW.ID AS VARCHAR(12))) THEN
    BEGIN
        RDB$SET_CONTEXT('USER_TRANSACTION', 'ALIS_KOPYA_ID', NULL);
        EXIT;
    END
    IF (NEW.DOLU IS NOT NULL AND NEW.BOS IS NOT NULL) THEN
        NEW.MIKTAR = NEW.DOLU - NEW.BOS;
    NEW.TUTAR = TUTAR_HESAPLA(NEW.MIKTAR, NEW.BIRIM_FIYAT);
    NEW.GUN = EXTRACT(DAY FROM NEW.TARIH);
    NEW.AY = EXTRACT(MONTH FROM NEW.TARIH);
    NEW.YIL = EXTRACT(YEAR FROM NEW.TARIH);

    IADE = COALESCE(TURKCE_KATLA(NEW.HAREKET_TIPI) = 'iade', FALSE);
    ACILIS = COALESCE(TURKCE_KATLA(NEW.HAREKET_TIPI) = 'açılış', FALSE);
    EXECUTE PROCEDURE TICARI_HAREKETLERI_YAZ('ALIS', NEW.ID,
        IIF(NEW.STOK_ISLE = 1 AND NEW.STOK_KART_ID IS NOT NULL, 1, 0),
        IIF(NEW.CARI_ISLE = 1 AND NEW.CARI_KART_ID IS NOT NULL AND NOT ACILIS, 1, 0),
        IIF(IADE, 'C', 'G'), IIF(IADE, 'B', 'A'),
        TRIM(CASE WHEN IADE THEN 'ALIŞ İADE' WHEN ACILIS THEN 'AÇILIŞ' ELSE 'ALIŞ' END),
        COALESCE(NEW.HAREKET_TIPI, 'ALIŞ'),
        NEW.CARI_KART_ID, NEW.STOK_KART_ID, NEW.TARIH, NEW.HAREKET_TIPI, NEW.EVRAK_NO,
        NEW.VADE_TARIHI, NEW.BIRIM, NEW.MIKTAR, NEW.BIRIM_FIYAT, NEW.TUTAR);
END^

CREATE TRIGGER T_ALIS_AD FOR ALIS
ACTIVE AFTER DELETE POSITION 0
AS
BEGIN
    EXECUTE PROCEDURE TICARI_HAREKETLERI_YAZ('ALIS', OLD.ID, 0, 0, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
END^

-- ---------------------------------------------------------------------------------------------
-- Sales
-- ---------------------------------------------------------------------------------------------
CREATE TRIGGER T_SATIS_BU FOR SATIS
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
DECLARE IADE BOOLEAN;
DECLARE ACILIS BOOLEAN;
BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'SATIS_KOPYA_ID') = CAST(NEW.ID AS VARCHAR(12))) THEN
    BEGIN
        RDB$SET_CONTEXT('USER_TRANSACTION', 'SATIS_KOPYA_ID', NULL);
        EXIT;
    END
    NEW.TUTAR = TUTAR_HESAPLA(NEW.MIKTAR, NEW.BIRIM_FIYAT);
    NEW.GUN = EXTRACT(DAY FROM NEW.TARIH);
    NEW.AY = EXTRACT(MONTH FROM NEW.TARIH);
    NEW.YIL = EXTRACT(YEAR FROM NEW.TARIH);
    NEW.BEKLEYEN_MIKTAR = COALESCE(NEW.MIKTAR, 0) - COALESCE(NEW.TESLIM_MIKTARI, 0);
    NEW.TESLIM_TARIHI = (SELECT MAX(S.TARIH) FROM SEVKIYAT S WHERE S.SATIS_ID = NEW.ID);

    IADE = COALESCE(TURKCE_KATLA(NEW.HAREKET_TIPI) = 'iade', FALSE);
    ACILIS = COALESCE(TURKCE_KATLA(NEW.HAREKET_TIPI) = 'açılış', FALSE);
    EXECUTE PROCEDURE TICARI_HAREKETLERI_YAZ('SATIS', NEW.ID,
        IIF(NEW.STOK_ISLE = 1 AND NEW.STOK_KART_ID IS NOT NULL, 1, 0),
        IIF(NEW.CARI_ISLE = 1 AND NEW.CARI_KART_ID IS NOT NULL AND NOT ACILIS, 1, 0),
        IIF(IADE, 'G', 'C'), IIF(IADE, 'A', 'B'),
        TRIM(CASE WHEN IADE THEN 'SATIŞ İADE' WHEN ACILIS THEN 'AÇILIŞ' ELSE 'SATIŞ' END),
        COALESCE(NEW.HAREKET_TIPI, 'SATIŞ'),
        NEW.CARI_KART_ID, NEW.STOK_KART_ID, NEW.TARIH, NEW.HAREKET_TIPI, NEW.EVRAK_NO,
        NEW.VADE_TARIHI, NEW.BIRIM, NEW.MIKTAR, NEW.BIRIM_FIYAT, NEW.TUTAR);
END^

-- A deleted sale takes its postings, its payment plan and its shipments with it (R8).
CREATE TRIGGER T_SATIS_AD FOR SATIS
ACTIVE AFTER DELETE POSITION 0
AS
BEGIN
    EXECUTE PROCEDURE TICARI_HAREKETLERI_YAZ('SATIS', OLD.ID, 0, 0, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
    DELETE FROM CARI_HAREKET H
    WHERE H.SATIS_ID = OLD.ID AND H.TAKSIT_SATIS = 1 AND H.EDIT_RECORD IS DISTINCT FROM 1;
    DELETE FROM SEVKIYAT S WHERE S.SATIS_ID = OLD.ID;
END^

-- ---------------------------------------------------------------------------------------------
-- Shipments: the sale's delivery date follows its shipments (R9). The sale row is written
-- only when the date really changes.
-- ---------------------------------------------------------------------------------------------
CREATE TRIGGER T_SEVKIYAT_AIUD FOR SEVKIYAT
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
DECLARE SON DATE;
BEGIN
    IF (NOT INSERTING) THEN
    BEGIN
        SON = (SELECT MAX(S.TARIH) FROM SEVKIYAT S WHERE S.SATIS_ID = OLD.SATIS_ID);
        UPDATE SATIS S SET S.TESLIM_TARIHI = :SON
        WHERE S.ID = OLD.SATIS_ID AND S.TESLIM_TARIHI IS DISTINCT FROM :SON;
    END
    IF (NOT DELETING) THEN
    BEGIN
        SON = (SELECT MAX(S.TARIH) FROM SEVKIYAT S WHERE S.SATIS_ID = NEW.SATIS_ID);
        UPDATE SATIS S SET S.TESLIM_TARIHI = :SON
        WHERE S.ID = NEW.SATIS_ID AND S.TESLIM_TARIHI IS DISTINCT FROM :SON;
    END
END^

-- ---------------------------------------------------------------------------------------------
-- Merging the totals journals at every connect. Never stops a login.
-- ---------------------------------------------------------------------------------------------
CREATE TRIGGER T_TOPLAM_BAGLANTI
ACTIVE ON CONNECT POSITION 0
AS
DECLARE N INTEGER;
BEGIN
    SELECT BIRLESEN FROM TOPLAMLARI_BIRLESTIR INTO :N;
    WHEN ANY DO
    BEGIN
    END
END^

SET TERM ; ^

-- A new company shows money and quantities with two decimals and no custom captions.
INSERT INTO TANIMLAR (ID,
    CARI_KART_OZEL_ALAN_1, CARI_KART_OZEL_ALAN_2, CARI_KART_OZEL_ALAN_3,
    STOK_KART_OZEL_ALAN_1, STOK_KART_OZEL_ALAN_2, STOK_KART_OZEL_ALAN_3,
    CARI_HAREKET_OZEL_ALAN_1, CARI_HAREKET_OZEL_ALAN_2, CARI_HAREKET_OZEL_ALAN_3,
    STOK_HAREKET_OZEL_ALAN_1, STOK_HAREKET_OZEL_ALAN_2, STOK_HAREKET_OZEL_ALAN_3,
    ALIS_OZEL_ALAN_1, ALIS_OZEL_ALAN_2, ALIS_OZEL_ALAN_3,
    SATIS_OZEL_ALAN_1, SATIS_OZEL_ALAN_2, SATIS_OZEL_ALAN_3,
    SEVK_OZEL_ALAN_1, SEVK_OZEL_ALAN_2, SEVK_OZEL_ALAN_3,
    PARA_ONDALIK, MIKTAR_ONDALIK)
VALUES (NEXT VALUE FOR GEN_TANIMLAR_ID,
    '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '',
    2, 2);
