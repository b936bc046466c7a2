-- The designs as the program ships them: "Restituer modèle" gives a design back its
-- shipped elements from here, whatever the astrologer saved over it since.
INSERT INTO charts_shipped SELECT * FROM charts;
