-- Version 4: the engine's index statistics taken again. The engine measures how selective an
-- index is only when the index is built (and on a restore); a company database is built empty,
-- so its statistics describe empty tables for as long as it lives. With them the engine reads
-- one account's movements of a month through the date index, walking the whole month of every
-- account, instead of through the index on account and date: the movement listings of every
-- account ran one such walk per account. The statistics are a measurement, not a definition:
-- the step changes no data and no metadata that a fresh build differs in.

SET TERM ^ ;

EXECUTE BLOCK AS
    DECLARE IDX VARCHAR(63);
BEGIN
    FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES
        WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0
        INTO :IDX
    DO
        EXECUTE STATEMENT 'SET STATISTICS INDEX "' || IDX || '"';
END^

SET TERM ; ^
COMMIT;
