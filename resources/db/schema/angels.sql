-- The guardian angels, one row per angel (Indx 1..72): its name (Nom), the
-- translation of the name, the quality it gives (actio), its days (jour) and
-- hours (Heure); the columns starting with "E" are the English texts.
CREATE TABLE angels (
  Indx INTEGER PRIMARY KEY,
  Nom TEXT,
  Traduction TEXT,
  ETrad TEXT,
  actio TEXT,
  Eactio TEXT,
  jour TEXT,
  Ejour TEXT,
  Heure TEXT,
  EHeure TEXT
);
