-- Interpretation texts. A text belongs to a source (filename: "divers",
-- "signes", "Aspects" ...) and is found there by its counter (compteur) or by its
-- keys I1, I2, I3. TextM and TextF are the French text for a man and for a woman,
-- TextME and TextFE the English ones; a row whose feminine text is empty takes
-- the masculine one; a source whose two columns hold two lists (the symbolic
-- degrees) may leave the masculine one empty where the feminine one is written. Comment, AddText and their English columns are kept for the
-- texts' authors. A row without its French or its English text, a counter
-- written twice in one source, or the same keys twice in one source stop the
-- build of the database.
CREATE TABLE Interpretations (
  filename TEXT NOT NULL COLLATE NOCASE,
  compteur INTEGER NOT NULL,
  I1 TEXT NOT NULL DEFAULT '',
  I2 TEXT NOT NULL DEFAULT '',
  I3 TEXT NOT NULL DEFAULT '',
  TextM TEXT,
  TextF TEXT,
  Comment TEXT,
  AddText TEXT,
  TextME TEXT,
  TextFE TEXT,
  CommentE TEXT,
  AddTextE TEXT
);
CREATE TRIGGER Interpretations_both_languages BEFORE INSERT ON Interpretations
WHEN (trim(coalesce(NEW.TextM, '')) = '' AND trim(coalesce(NEW.TextF, '')) = '')
  OR (trim(coalesce(NEW.TextME, '')) = '' AND trim(coalesce(NEW.TextFE, '')) = '')
BEGIN
  SELECT RAISE(ABORT, 'the text lacks its French or its English wording');
END;
CREATE TRIGGER Interpretations_feminine AFTER INSERT ON Interpretations BEGIN
  UPDATE Interpretations
     SET TextF = CASE WHEN trim(coalesce(TextF, '')) = '' THEN TextM ELSE TextF END,
         TextFE = CASE WHEN trim(coalesce(TextFE, '')) = '' THEN TextME ELSE TextFE END
   WHERE rowid = NEW.rowid;
END;
CREATE UNIQUE INDEX Interpretations_by_counter ON Interpretations (filename, compteur);
CREATE UNIQUE INDEX Interpretations_by_keys ON Interpretations (filename, I1, I2, I3)
  WHERE I1 <> '' OR I2 <> '' OR I3 <> '';
