-- The encyclopedia: one row per course document and edition (Lang "FR" or "EN"; indx
-- its number, the reading order of the course; TableLevel its depth in the contents;
-- filename the name links and the contents use; Titre its title; texte its HTML;
-- Chapter and IndexChapter its chapter; HasChildren 1 for a node with documents under
-- it); and the pictures the documents show, by name, shared by both editions.
CREATE TABLE Cours (
  Lang TEXT NOT NULL DEFAULT 'FR',
  indx INTEGER NOT NULL,
  TableLevel INTEGER,
  filename TEXT,
  Titre TEXT,
  texte TEXT,
  Chapter TEXT,
  IndexChapter INTEGER,
  HasChildren BOOLEAN NOT NULL DEFAULT 0,
  PRIMARY KEY (Lang, indx)
);
CREATE INDEX IndexCours ON Cours (Lang, indx);
CREATE TABLE Images (
  IName TEXT NOT NULL,
  imgname BLOB
);
CREATE INDEX ImageIndex ON Images (IName);
