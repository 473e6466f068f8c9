-- Version 2: the statement of one account and the movements of one item over a period are
-- read through an index on card and date instead of every movement of the card.
CREATE INDEX CARI_HAREKET_CARI_TARIH ON CARI_HAREKET (CARI_KART_ID, TARIH);
CREATE INDEX STOK_HAREKET_STOK_TARIH ON STOK_HAREKET (STOK_KART_ID, TARIH);
