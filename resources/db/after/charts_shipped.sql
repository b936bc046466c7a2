-- The designs as the program ships them, with the columns of "charts": "Restituer
-- modèle" gives a design back its shipped elements from here, whatever the astrologer
-- saved over it since. The program only reads this table.
CREATE TABLE charts_shipped AS SELECT * FROM charts;
CREATE INDEX charts_shipped_by_design ON charts_shipped (indx, Index2);
