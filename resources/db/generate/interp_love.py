"""Texts of the retrograde-planets page (source Retrog) and of the love-life page
(source erotique). Keys are French in both editions; "{m|f}" gives the masculine
and the feminine variant; "%s" is the subject's first name."""

RETROG = {
    2: ("Mercure est rétrograde : %s pense en revenant sur ses pas. Les idées mûrissent lentement, par relecture et "
        "retour sur ce qui a été appris ; la parole vient après la réflexion et peut sembler décalée. Cette pensée "
        "tournée vers l'intérieur gagne en profondeur ce qu'elle perd en vivacité et sert bien la recherche, la "
        "révision et la mémoire.",
        "Mercury is retrograde: %s thinks by retracing steps. Ideas ripen slowly, through rereading and going back "
        "over what has been learnt; speech follows reflection and can seem out of step. This inward-turned mind "
        "gains in depth what it loses in quickness, and serves research, revision and memory well."),
    3: ("Vénus est rétrograde : l'affectivité de %s est pudique et exigeante. Les sentiments se donnent lentement, "
        "après un long examen intérieur, et les amours du passé pèsent sur le présent. Le goût est personnel, parfois "
        "à contre-courant ; la relation heureuse vient quand l'estime de soi n'attend plus tout de l'autre.",
        "Venus is retrograde: %s's affections are reserved and demanding. Feelings are given slowly, after long "
        "inner scrutiny, and past loves weigh on the present. Taste is personal, sometimes against the tide; a happy "
        "relationship comes when self-esteem no longer waits for everything from the other."),
    4: ("Mars est rétrograde : l'énergie de %s se retient avant de s'engager. La colère se rumine plus qu'elle ne "
        "s'exprime, l'action hésite puis repart, souvent par à-coups. Bien employée, cette force contenue devient "
        "endurance et stratégie : agir au bon moment plutôt qu'au premier.",
        "Mars is retrograde: %s's energy holds back before committing. Anger is brooded over more than expressed, "
        "action hesitates and then starts again, often in bursts. Used well, this contained force becomes endurance "
        "and strategy: acting at the right moment rather than the first."),
    5: ("Jupiter est rétrograde : %s cherche sa confiance et ses convictions au-dedans plutôt que dans l'approbation "
        "des autres. La chance vient par des chemins détournés ou tardifs ; la foi, la morale et le sens de la "
        "justice se construisent par une expérience personnelle, non par héritage.",
        "Jupiter is retrograde: %s looks for confidence and convictions within rather than in the approval of "
        "others. Luck comes by roundabout or late paths; faith, morals and the sense of justice are built from "
        "personal experience, not inherited."),
    6: ("Saturne est rétrograde : %s porte en soi une autorité intérieure exigeante, parfois plus sévère que celle "
        "du monde. Les responsabilités sont ressenties tôt et avec gravité ; la maturité s'acquiert en reprenant les "
        "leçons anciennes. Le fruit en est une solidité tardive mais durable.",
        "Saturn is retrograde: %s carries a demanding inner authority, at times harsher than the world's. "
        "Responsibilities are felt early and gravely; maturity is gained by taking up old lessons again. The fruit "
        "is a late but lasting steadiness."),
    7: ("Uranus est rétrograde : le besoin de liberté de %s travaille en profondeur avant de se montrer. Les "
        "ruptures mûrissent longtemps en silence, puis s'imposent comme une évidence ; l'originalité est plus "
        "intérieure que spectaculaire.",
        "Uranus is retrograde: %s's need for freedom works deep down before it shows. Breaks ripen a long time in "
        "silence, then impose themselves as obvious; originality is more inward than spectacular."),
    8: ("Neptune est rétrograde : la sensibilité de %s se tourne vers l'intérieur. L'intuition et l'imaginaire sont "
        "riches mais se partagent peu ; l'idéal doit être éprouvé par soi-même pour ne pas tourner en illusion.",
        "Neptune is retrograde: %s's sensitivity turns inward. Intuition and imagination are rich but little "
        "shared; the ideal has to be tested personally so as not to turn into illusion."),
    9: ("Pluton est rétrograde : les transformations de %s se font au-dedans, par des remises en cause intimes plus "
        "que par des crises visibles. Le pouvoir s'exerce d'abord sur soi ; une grande capacité de régénération "
        "naît de ce travail souterrain.",
        "Pluto is retrograde: %s's transformations happen within, through intimate questioning more than visible "
        "crises. Power is exercised first over oneself; a great capacity for renewal grows from this hidden work."),
}

EROTIQUE_INTRO = (
    "Cette page lit la vie amoureuse de %s dans son thème natal : la manière d'aimer et de séduire selon les signes "
    "du Soleil, de la Lune et de l'Ascendant, les planètes de la septième maison, puis quelques indices de tension et "
    "de fidélité. Ce sont des tendances, que l'histoire de chacun nuance.",
    "This page reads %s's love life in the natal chart: how love and attraction are expressed through the signs of "
    "the Sun, Moon and Ascendant, the planets in the 7th house, then a few pointers to tension and fidelity. These "
    "are tendencies, which each person's own history will qualify.")

# The behaviour in love (comportemen) and the manner of seduction (seduction), by sign.
LOVE_BY_SIGN = {
    "Bélier": (
        ("En amour, l'élan du Bélier rend %s direct{|e} et ardent{|e} : le coup de foudre, la conquête et la "
         "franchise priment sur la patience. L'ennui est l'ennemi du couple.",
         "In love, the Aries drive makes %s direct and ardent: love at first sight, conquest and frankness count for "
         "more than patience. Boredom is the relationship's enemy."),
        ("%s séduit par l'audace et la spontanéité : {il|elle} fait le premier pas, aime le jeu de la poursuite et "
         "se lasse vite de ce qui est acquis.",
         "%s attracts with daring and spontaneity: {he|she} makes the first move, enjoys the thrill of the chase and "
         "soon tires of what is already won.")),
    "Taureau": (
        ("En amour, le Taureau donne à %s la constance et la sensualité : l'attachement est lent à naître mais "
         "solide, nourri de tendresse, de présence physique et de sécurité.",
         "In love, Taurus gives %s constancy and sensuality: attachment is slow to form but solid, and it thrives on "
         "tenderness, physical closeness and security."),
        ("%s séduit par le charme tranquille, le toucher et le plaisir partagé ; {il|elle} prend son temps et "
         "préfère la durée à l'aventure.",
         "%s attracts with quiet charm, touch and shared pleasure; {he|she} takes {his|her} time and prefers a "
         "lasting bond to a passing affair.")),
    "Gémeaux": (
        ("En amour, les Gémeaux rendent %s curieu{x|se}, lég{er|ère} et changeant{|e} : l'esprit et la conversation "
         "comptent autant que le cœur, et la complicité intellectuelle est indispensable.",
         "In love, Gemini makes %s curious, light and changeable: wit and conversation count as much as the heart, "
         "and a meeting of minds is essential."),
        ("%s séduit par la parole, l'humour et la vivacité ; {il|elle} aime le flirt et la variété, et fuit ce qui "
         "pèse.",
         "%s attracts with words, humour and liveliness; {he|she} enjoys flirting and variety, and avoids anything "
         "that feels heavy.")),
    "Cancer": (
        ("En amour, le Cancer rend %s tendre, protect{eur|rice} et sensible : l'amour est un foyer à construire, "
         "et la peur d'être blessé{|e} peut le faire se replier.",
         "In love, Cancer makes %s tender, protective and sensitive: love is a home to be built, and the fear of "
         "being hurt can make {him|her} withdraw."),
        ("%s séduit par la douceur, l'attention et le soin donné à l'autre ; {il|elle} a besoin d'être rassuré{|e} "
         "avant de se livrer.",
         "%s attracts with gentleness, attentiveness and the care shown to others; {he|she} needs reassurance before "
         "opening up.")),
    "Lion": (
        ("En amour, le Lion rend %s généreu{x|se}, fi{er|ère} et loyal{|e} : l'amour se vit grandement, avec le "
         "besoin d'être admiré{|e} et de briller aux côtés de l'autre.",
         "In love, Leo makes %s generous, proud and loyal: love is lived on a grand scale, with a need to be admired "
         "and to shine alongside the partner."),
        ("%s séduit par la chaleur, la prestance et le panache ; {il|elle} aime offrir, étonner et être choisi{|e} "
         "entre tous.",
         "%s attracts with warmth, presence and panache; {he|she} loves to give gifts, to surprise and to be chosen "
         "above all others.")),
    "Vierge": (
        ("En amour, la Vierge rend %s réservé{|e}, attenti{f|ve} et exigeant{|e} : l'amour se prouve par les "
         "gestes du quotidien plus que par les grandes déclarations.",
         "In love, Virgo makes %s reserved, attentive and demanding: love shows itself in everyday gestures more "
         "than in grand declarations."),
        ("%s séduit par la discrétion, la finesse et la serviabilité ; {il|elle} observe longtemps avant de "
         "s'engager.",
         "%s attracts with discretion, subtlety and helpfulness; {he|she} watches for a long while before "
         "committing.")),
    "Balance": (
        ("En amour, la Balance fait du couple le centre de la vie de %s : harmonie, courtoisie et partage sont "
         "essentiels, au risque de céder trop pour éviter le conflit.",
         "In love, Libra puts the relationship at the centre of %s's life: harmony, courtesy and sharing are "
         "essential, with a risk of giving in too much to avoid conflict."),
        ("%s séduit par la grâce, l'élégance et l'art de plaire ; {il|elle} aime être courtisé{|e} et hésite "
         "parfois à choisir.",
         "%s attracts with grace, elegance and a gift for pleasing; {he|she} likes being courted and sometimes finds "
         "it hard to choose.")),
    "Scorpion": (
        ("En amour, le Scorpion rend %s passionné{|e}, intense et enti{er|ère} : l'amour est fusion, avec sa part "
         "de jalousie et le besoin d'une confiance totale.",
         "In love, Scorpio makes %s passionate, intense and all-or-nothing: love means total union, with its share "
         "of jealousy and a need for complete trust."),
        ("%s séduit par le magnétisme, le mystère et le regard ; {il|elle} attire plus qu'{il|elle} ne poursuit, "
         "et ne se livre qu'à qui le mérite.",
         "%s attracts with magnetism, mystery and the power of a look; {he|she} draws others in rather than chasing "
         "them, and opens up only to someone who has earned it.")),
    "Sagittaire": (
        ("En amour, le Sagittaire rend %s enthousiaste, franc{|he} et épris{|e} de liberté : le partenaire doit "
         "être aussi un compagnon de route et de découvertes.",
         "In love, Sagittarius makes %s enthusiastic, frank and freedom-loving: the partner must also be a "
         "travelling companion and a fellow explorer."),
        ("%s séduit par la gaieté, la générosité et l'horizon qu'{il|elle} ouvre ; {il|elle} supporte mal d'être "
         "retenu{|e}.",
         "%s attracts with cheerfulness, generosity and the horizons {he|she} opens up; {he|she} does not take "
         "kindly to being held back.")),
    "Capricorne": (
        ("En amour, le Capricorne rend %s sérieu{x|se}, fidèle et pudique : l'engagement se construit avec le "
         "temps, et les sentiments se montrent par la fiabilité plus que par les mots.",
         "In love, Capricorn makes %s serious, faithful and reserved: commitment is built over time, and feelings "
         "show through reliability more than words."),
        ("%s séduit par la tenue, la maîtrise de soi et la solidité qu'{il|elle} inspire ; la conquête est lente "
         "mais réfléchie.",
         "%s attracts with poise, self-control and the reliability {he|she} conveys; courtship is slow but "
         "deliberate.")),
    "Verseau": (
        ("En amour, le Verseau rend %s indépendant{|e} et amical{|e} : l'amitié précède souvent l'amour, et le "
         "couple doit laisser à chacun sa liberté.",
         "In love, Aquarius makes %s independent and friendly: friendship often comes before love, and the "
         "relationship must leave each partner free."),
        ("%s séduit par l'originalité, l'ouverture d'esprit et l'imprévu ; {il|elle} fuit la possessivité et les "
         "conventions.",
         "%s attracts with originality, open-mindedness and the unexpected; {he|she} shuns possessiveness and "
         "convention.")),
    "Poissons": (
        ("En amour, les Poissons rendent %s romantique, dévoué{|e} et perméable à l'autre : l'amour idéal attire, "
         "au risque de se perdre ou de se sacrifier.",
         "In love, Pisces makes %s romantic, devoted and receptive to the partner: ideal love is a strong pull, at "
         "the risk of losing or sacrificing oneself."),
        ("%s séduit par la douceur, la compassion et une part de rêve ; {il|elle} se laisse porter par les "
         "sentiments plus qu'{il|elle} ne les dirige.",
         "%s attracts with gentleness, compassion and a dreamy quality; {he|she} is carried along by {his|her} "
         "feelings more than {he|she} steers them.")),
}

# A point in the seventh sign-house: the partner it announces (the Moon by its polarity).
LOVE_SEVENTH = [
    ("Soleil", "Le Soleil en septième maison fait du couple un axe de la vie de %s : {il|elle} se réalise à travers "
               "l'union et attire souvent un partenaire affirmé, voire en vue.",
               "The Sun in the 7th house makes relationships a central theme of %s's life: {he|she} finds fulfilment "
               "through partnership and often attracts an assertive, even prominent partner."),
    ("Lune+", "La Lune en septième maison, bien disposée, apporte à %s un besoin de tendresse partagée et une vie à "
              "deux chaleureuse, proche de la famille.",
              "The Moon in the 7th house, well placed, gives %s a need for shared tenderness and a warm life "
              "together, close to family."),
    ("Lune-", "La Lune en septième maison, mal disposée, rend la vie à deux de %s sensible aux humeurs : attentes "
              "affectives fortes, changements, dépendance à l'autre à apprivoiser.",
              "The Moon in the 7th house, poorly placed, makes %s's life with a partner sensitive to moods: strong "
              "emotional expectations, changes, and a dependence on the partner to be kept in check."),
    ("Mercure", "Mercure en septième maison : %s cherche un partenaire avec qui parler ; l'échange d'idées nourrit "
                "l'union, qui peut naître d'un travail ou d'une correspondance.",
                "Mercury in the 7th house: %s looks for a partner to talk to; sharing ideas keeps the relationship "
                "going, and it may start through work or correspondence."),
    ("Vénus", "Vénus en septième maison favorise les unions de %s : charme, entente et goût de l'harmonie rendent "
              "le mariage et les associations heureux.",
              "Venus in the 7th house favours %s's unions: charm, understanding and a taste for harmony make "
              "marriage and partnerships happy."),
    ("Mars", "Mars en septième maison donne à la vie de couple de %s de la passion mais aussi des conflits : le "
             "partenaire est énergique, et les désaccords se règlent franchement.",
             "Mars in the 7th house brings passion to %s's relationships, but also conflict: the partner is "
             "energetic, and disagreements are aired openly."),
    ("Jupiter", "Jupiter en septième maison protège les unions de %s : le partenaire est généreux ou apporte une "
                "élévation, et le couple s'appuie sur la confiance.",
                "Jupiter in the 7th house protects %s's relationships: the partner is generous or brings a rise in "
                "status, and the relationship rests on trust."),
    ("Saturne", "Saturne en septième maison rend %s prudent{|e} dans l'engagement : union tardive ou sérieuse, "
                "partenaire plus âgé ou mûr, fidélité éprouvée par le temps.",
                "Saturn in the 7th house makes %s cautious about commitment: a late or serious union, an older or "
                "mature partner, loyalty that stands the test of time."),
    ("Noeud Nord", "Le Nœud Nord en septième maison fait de la relation à l'autre une voie d'évolution pour %s : "
                   "apprendre le partage et le compromis plutôt que l'autonomie seule.",
                   "The North Node in the 7th house makes relationships a path of growth for %s: learning to share "
                   "and compromise rather than relying on independence alone."),
    ("Noeud Sud", "Le Nœud Sud en septième maison : %s s'appuie volontiers sur l'autre par habitude ; l'enjeu est de "
                  "trouver en soi l'équilibre que l'on attend du partenaire.",
                  "The South Node in the 7th house: %s tends to lean on a partner out of habit; the challenge is to "
                  "find within oneself the balance one expects from a partner."),
]

LOVE_OTHER = [
    ("tensions", "tensions",
     "Plusieurs aspects relient Vénus, Mars et la Lune aux planètes lentes et aux nœuds : la vie amoureuse de %s "
     "connaît des tensions, des attirances contrariées ou des choix difficiles. Ces épreuves, une fois comprises, "
     "rendent les liens plus conscients.",
     "Several aspects link Venus, Mars and the Moon to the slow-moving planets and the nodes: %s's love life goes "
     "through tension, thwarted attractions or hard choices. Once understood, these trials make for more conscious "
     "bonds."),
    ("fidélité", "fidélité",
     "Saturne, Vénus et le maître de la cinquième maison donnent à %s le sens de la durée : une fois engagé{|e}, "
     "{il|elle} tient à la fidélité et attend la même loyauté de l'autre.",
     "Saturn, Venus and the ruler of the 5th house give %s a feel for lasting ties: once committed, {he|she} values "
     "fidelity and expects the same loyalty in return."),
    ("lunevenus", "lunevenus",
     "La Lune et Vénus en aspect accordent chez %s sentiments et désir de plaire : tendresse naturelle, besoin "
     "d'affection et goût d'un foyer harmonieux.",
     "The Moon and Venus in aspect bring %s's feelings into tune with the wish to please: natural tenderness, a need "
     "for affection and a taste for a harmonious home."),
    ("marsvenus", "marsvenus",
     "Vénus et Mars en aspect lient chez %s l'amour et le désir : sensualité vive, attirance forte, avec parfois des "
     "passions orageuses.",
     "Venus and Mars in aspect join love and desire in %s: lively sensuality, strong attraction, and at times stormy "
     "passions."),
    ("venusjupi", "venusjupi",
     "Vénus et Jupiter en aspect rendent %s généreu{x|se} en amour : les sentiments sont larges, chaleureux, et la "
     "chance sourit souvent aux unions.",
     "Venus and Jupiter in aspect make %s generous in love: feelings are expansive and warm, and luck often smiles "
     "on relationships."),
    ("venussatu", "venussatu",
     "Vénus et Saturne en aspect rendent %s prudent{|e} et fidèle en amour, mais parfois retenu{|e} : les sentiments "
     "mettent du temps à s'exprimer et cherchent la durée.",
     "Venus and Saturn in aspect make %s cautious and faithful in love, but at times restrained: feelings are slow "
     "to be expressed and look for something lasting."),
    ("venusrahu", "venusrahu",
     "Vénus en aspect au Nœud Nord : l'amour est pour %s un moteur d'évolution ; des rencontres marquantes orientent "
     "le destin.",
     "Venus in aspect to the North Node: for %s, love is a driving force for growth; key encounters set the course "
     "of life."),
    ("venuskethu", "venuskethu",
     "Vénus en aspect au Nœud Sud : %s porte des attachements anciens ; une relation peut rappeler le passé et "
     "demander à s'en détacher.",
     "Venus in aspect to the South Node: %s carries old attachments; a relationship may bring back the past and call "
     "for letting it go."),
]


def retrog(Source, KEY):
    s = Source("Retrog")
    for p in range(2, 10):
        fr, en = RETROG[p]
        s.add(p, fr, en, KEY[p])
    return s


def erotique(Source, SIGN_KEY):
    s = Source("erotique")
    s.add(1, *EROTIQUE_INTRO, "Intro")
    n = 10
    for sign in range(1, 13):
        behaviour, seduction = LOVE_BY_SIGN[SIGN_KEY[sign]]
        s.add(n, *behaviour, "comportemen", SIGN_KEY[sign])
        s.add(n + 100, *seduction, "seduction", SIGN_KEY[sign])
        n += 1
    n = 300
    for key, fr, en in LOVE_SEVENTH:
        s.add(n, fr, en, "maison", key)
        n += 1
    n = 400
    for i1, i2, fr, en in LOVE_OTHER:
        s.add(n, fr, en, i1, i2)
        n += 1
    return s
