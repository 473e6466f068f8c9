-- From a registry built before versions were recorded to version 1: the version table.
CREATE TABLE SEMA_SURUM (
    SURUM    INTEGER NOT NULL,
    TARIH    TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
    PROGRAM  VARCHAR(30),
    CONSTRAINT PK_SEMA_SURUM PRIMARY KEY (SURUM)
);
COMMIT;
