-- Interface texts by key. The program reads the French and English texts by
-- position (columns 2 and 3); IndxKey is the key in its compared form (full
-- Unicode lower case, trimmed), kept by the triggers, unique so that no key is
-- written twice.
CREATE TABLE ressources (
  Indx TEXT NOT NULL,
  FR TEXT,
  EN TEXT,
  IndxKey TEXT
);
CREATE TRIGGER ressources_key_insert AFTER INSERT ON ressources BEGIN
  UPDATE ressources SET IndxKey = myrel_key(NEW.Indx) WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER ressources_key_update AFTER UPDATE OF Indx ON ressources BEGIN
  UPDATE ressources SET IndxKey = myrel_key(NEW.Indx) WHERE rowid = NEW.rowid;
END;
CREATE UNIQUE INDEX ressources_by_key ON ressources (IndxKey);
