#!/usr/bin/env python3
"""Writes the order tool's small example model: the mug (models 28 and 29) at 2400 x 1200
pixels, its layers with one black square per fill, the twelve sign tiles, the colours, the
seeds, the sign texts, the document templates and the mail templates. Needs ImageMagick."""
import os
import subprocess

here = os.path.dirname(os.path.abspath(__file__))
W, H = 2400, 1200
SIDE = 140

# Sign colours as red, green, blue (Aries .. Pisces).
RGB = [(224, 48, 32), (64, 160, 64), (240, 200, 40), (80, 200, 220), (200, 200, 230), (160, 110, 50),
       (230, 120, 170), (120, 20, 40), (130, 60, 200), (70, 70, 90), (40, 110, 230), (20, 170, 150)]
SIGNS_FR = ["Bélier", "Taureau", "Gémeaux", "Cancer", "Lion", "Vierge", "Balance", "Scorpion", "Sagittaire",
            "Capricorne", "Verseau", "Poissons"]
SIGNS_EN = ["Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo", "Libra", "Scorpio", "Sagittarius",
            "Capricorn", "Aquarius", "Pisces"]
WORDS_FR = ["l'élan", "la constance", "la curiosité", "la tendresse", "le rayonnement", "le soin", "l'accord",
            "l'intensité", "l'horizon", "la patience", "l'invention", "l'intuition"]
WORDS_EN = ["drive", "steadiness", "curiosity", "tenderness", "warmth", "care", "harmony", "intensity",
            "horizons", "patience", "invention", "intuition"]
# Sign-text blocks: Sun, Ascendant, Moon, Mercury, Venus, Mars, Jupiter, Saturn.
TEXT_POINTS_FR = ["Soleil", "Ascendant", "Lune", "Mercure", "Vénus", "Mars", "Jupiter", "Saturne"]
TEXT_POINTS_EN = ["Sun", "Ascendant", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn"]
# Document segments: Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn, Ascendant.
SEG_POINTS = ["Le Soleil", "La Lune", "Mercure", "Vénus", "Mars", "Jupiter", "Saturne", "L'Ascendant"]


def square(step):
    col, row = step % 5, step // 5
    x, y = 100 + col * 220, 250 + row * 220
    return x, y


def png(name, draws):
    args = ["convert", "-size", f"{W}x{H}", "xc:none"] + draws + ["PNG32:" + os.path.join(here, name)]
    subprocess.run(args, check=True)


def filled(steps):
    out = ["-fill", "black"]
    for s in steps:
        x, y = square(s)
        out += ["-draw", f"rectangle {x},{y} {x + SIDE - 1},{y + SIDE - 1}"]
    return out


def write(name, text):
    with open(os.path.join(here, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


# Layers: steps 0..4 one square each (Mars, Jupiter, Venus, Mercury, Saturn), the glow the others.
for step, suffix in enumerate(["4", "5", "3", "2", "6"]):
    png(f"mug-{suffix}.png", filled([step]))
png("mug-bgglow.png", filled(range(5, 20)))
frame = ["-fill", "none", "-stroke", "black", "-strokewidth", "6"]
for s in range(20):
    x, y = square(s)
    frame += ["-draw", f"rectangle {x - 12},{y - 12} {x + SIDE + 11},{y + SIDE + 11}"]
frame += ["-draw", f"rectangle 20,180 {W - 21},{H - 21}"]
png("mug-black.png", frame)
for name in ["mug-black.png", "mug-bgglow.png"]:
    with open(os.path.join(here, name), "rb") as src, open(os.path.join(here, "en-" + name), "wb") as dst:
        dst.write(src.read())

# Sign tiles: a column of eight 79-pixel tiles in the sign's colour.
for n, (r, g, b) in enumerate(RGB, start=1):
    subprocess.run(["convert", "-size", "79x632", f"xc:rgb({r},{g},{b})", "-fill", "white", "-draw",
                    "circle 39,39 39,12", "PNG32:" + os.path.join(here, f"s{n:02d}.png")], check=True)

write("colors.txt", "".join(f"{b:02X}{g:02X}{r:02X}\n" for r, g, b in RGB))
write("seeds.txt", "# Seed points of the example model's fills: key x y\n" +
      "".join(f"mug.{s} {square(s)[0] + SIDE // 2} {square(s)[1] + SIDE // 2}\n" for s in range(20)))

fr = [f"{TEXT_POINTS_FR[b]} en {SIGNS_FR[s]} : {WORDS_FR[s]}." for b in range(8) for s in range(12)]
en = [f"{TEXT_POINTS_EN[b]} in {SIGNS_EN[s]}: {WORDS_EN[s]}." for b in range(8) for s in range(12)]
for name in ["brundelle-f.txt", "brundelle-m.txt", "fendral-f.txt", "fendral-m.txt"]:
    write(name, "\n".join(fr) + "\n")
write("en-fendral.txt", "\n".join(en) + "\n")

segments = []
for b in range(8):
    for s in range(12):
        segments.append(f"\n<h2>{SEG_POINTS[b]} en {SIGNS_FR[s]}</h2>\n<image>\n"
                        f"<p>{SEG_POINTS[b]} en {SIGNS_FR[s]} parle de {WORDS_FR[s]}.</p>\n")
write("devedizuvur.html", "<!-- Les segments du document, un par astre et par signe -->" +
      "".join("\u00a6" + seg for seg in segments))
write("interp_base.html", """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Commande <?></title>
<style>body { font-family: sans-serif; margin: 2em; } h2 { clear: left; margin-top: 1.5em; }</style>
</head><body>
<p class="ref">Commande <?></p>
""")
write("premambule.html", """<h1><!--titre--></h1>
<?infos?>
<p>Voici les astres de votre naissance, signe par signe.</p>
<p id="ascendant">L'Ascendant suit la Lune : il tient à l'heure de naissance.</p>
""")
write("Reponse_mail_drovenique.txt", "Bonjour,\n\nVoici votre interprétation, en pièce jointe.\n\nBien à vous.\n")
write("sendJpgMsg.txt", "atelier@example.org\nNouvelle image à imprimer :\n\n<!cmd>\n")
write("en-sendJpgMsg.txt", "atelier@example.org\nNew picture to print:\n\n<!cmd>\n")
write("devedizuvur.ini", """[Gen]
web=
save=
email=
titleInt=Devedizuvur n'est pas un hasard
[Mail]
host=
port=587
user=
shop=
name=
organisation=
""")
