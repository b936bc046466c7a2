-- The encyclopedia: one row per course document of the contents tree (indx its
-- number, TableLevel its depth, filename the source file, Titre its title, texte
-- its HTML, Chapter and IndexChapter its chapter, HasChildren 1 for a node with
-- documents under it); and the pictures the documents show, by name.
CREATE TABLE Cours (
  indx INTEGER PRIMARY KEY,
  TableLevel INTEGER,
  filename TEXT,
  Titre TEXT,
  texte TEXT,
  Chapter TEXT,
  IndexChapter INTEGER,
  HasChildren BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX IndexCours ON Cours (indx);
CREATE TABLE Images (
  IName TEXT NOT NULL,
  imgname BLOB
);
CREATE INDEX ImageIndex ON Images (IName);
