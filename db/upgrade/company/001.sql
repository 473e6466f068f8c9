-- From a database built before versions were recorded to version 1.
--
-- Besides the version table, the one difference that such databases show: those built before
-- movements, purchases and sales kept references to their cards have plain indexes where the
-- references stand now. The references are added on the same indexes; a database that holds
-- a movement of a card that is gone cannot take them, and the step fails with the engine's
-- word on which reference ("zarvo-admin check" lists the orphans).

SET TERM ^ ;
-- The plain index is dropped and the reference built under its name in one transaction: a
-- database with an orphan refuses the reference when the step commits, and keeps its index.
EXECUTE BLOCK AS
    DECLARE REF VARCHAR(63);
    DECLARE TBL VARCHAR(63);
    DECLARE COL VARCHAR(63);
    DECLARE CARD VARCHAR(63);
    DECLARE IDX VARCHAR(63);
BEGIN
    FOR SELECT R, T, C, K, I FROM (
            SELECT 'FK_CARI_HAREKET_CARI' AS R, 'CARI_HAREKET' AS T, 'CARI_KART_ID' AS C,
                   'CARI_KART' AS K, 'CARI_HAREKET_CARI' AS I FROM RDB$DATABASE
            UNION ALL SELECT 'FK_STOK_HAREKET_STOK', 'STOK_HAREKET', 'STOK_KART_ID', 'STOK_KART',
                   'STOK_HAREKET_STOK' FROM RDB$DATABASE
            UNION ALL SELECT 'FK_STOK_HAREKET_CARI', 'STOK_HAREKET', 'CARI_KART_ID', 'CARI_KART',
                   'STOK_HAREKET_CARI' FROM RDB$DATABASE
            UNION ALL SELECT 'FK_ALIS_STOK', 'ALIS', 'STOK_KART_ID', 'STOK_KART', 'ALIS_STOK'
                   FROM RDB$DATABASE
            UNION ALL SELECT 'FK_ALIS_CARI', 'ALIS', 'CARI_KART_ID', 'CARI_KART', 'ALIS_CARI'
                   FROM RDB$DATABASE
            UNION ALL SELECT 'FK_SATIS_STOK', 'SATIS', 'STOK_KART_ID', 'STOK_KART', 'SATIS_STOK'
                   FROM RDB$DATABASE
            UNION ALL SELECT 'FK_SATIS_CARI', 'SATIS', 'CARI_KART_ID', 'CARI_KART', 'SATIS_CARI'
                   FROM RDB$DATABASE) INTO :REF, :TBL, :COL, :CARD, :IDX
    DO
        IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = :REF)) THEN
        BEGIN
            IF (EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :IDX)) THEN
                EXECUTE STATEMENT 'DROP INDEX ' || IDX;
            EXECUTE STATEMENT 'ALTER TABLE ' || TBL || ' ADD CONSTRAINT ' || REF || ' FOREIGN KEY ('
                || COL || ') REFERENCES ' || CARD || ' (ID) USING INDEX ' || IDX;
        END
END^
SET TERM ; ^
COMMIT;

CREATE TABLE SEMA_SURUM (
    SURUM    INTEGER NOT NULL,
    TARIH    TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
    PROGRAM  VARCHAR(30),
    CONSTRAINT PK_SEMA_SURUM PRIMARY KEY (SURUM)
);
COMMIT;
