-- Captions of the forms by component, French and English: the forms are built
-- in French and translated by object name when they are created. Filename is the
-- form key ("Dialogs" + the form's name, compared in lower case); ClassName the
-- component kind 0 to 18; FontColor a colour value 0x00BBGGRR (empty or negative:
-- the designed colour stays); Visible 1 or 0. Color and Transparent are kept for
-- the rows' authors and not used.
CREATE TABLE dialogs (
  Filename TEXT NOT NULL,
  ClassName INTEGER NOT NULL,
  Name TEXT NOT NULL,
  Caption TEXT,
  Hint TEXT,
  Color INTEGER,
  FontColor INTEGER,
  Visible BOOLEAN NOT NULL DEFAULT 1,
  Transparent BOOLEAN,
  CaptionE TEXT,
  HintE TEXT
);
CREATE INDEX dialogs_by_form ON dialogs (lower(trim(Filename)));
