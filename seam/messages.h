// The program's own texts, in cp1252 once compiled (see CMakeLists.txt).
#pragma once

constexpr const char* kCaptionError = "Erreur";
constexpr const char* kCaptionErrorBang = "Erreur !";
constexpr const char* kCaptionWarning = "Attention !";

constexpr const char* kTextClickLogUnwritable = "Impossible d'écrire le fichier intermédiaire";
constexpr const char* kTextLyricsUnreadable = "Impossible d'ouvrir le fichier d'entrée";
constexpr const char* kTextFileUnreadable = "Impossible d'ouvrir ce fichier";
constexpr const char* kTextLogNotClicks =
    "Ce fichier n'est pas un journal de clics : chaque ligne doit tenir deux nombres.";
// The status bar and the review.
constexpr const char* kTextSongTimed = "Chanson minutée";
constexpr const char* kTextPlaying = "Lecture";
constexpr const char* kTextPaused = "Pause";
constexpr const char* kTextStopped = "Arrêt";
constexpr const char* kTextTapWhileStopped = "Clic noté, vidéo arrêtée";
// The video has sound, but the system has no device to play it on (as under
// a display without audio): a user would otherwise time a silent song.
constexpr const char* kTextNoSoundDevice = "Son muet : ce système ne joue aucun son";
constexpr const char* kTextWrittenTo = "Écrit : ";
constexpr const char* kTextReviewing = "Relecture";
constexpr const char* kTextRetaking = "Reprise";
constexpr const char* kTextLogTooLong = "Ce journal de clics a plus de clics que les paroles n'ont de syllabes.";
constexpr const char* kTextSubtitleUnwritable = "Impossible d'écrire le fichier de sortie !";
constexpr const char* kTextMismatch = "Le nombre d'esperluettes est different du nombre de clics.";
constexpr const char* kTextVideoUnreadable = "Impossible d'ouvrir la vidéo";
constexpr const char* kTextDirectoryTooLong =
    "Le dossier du programme est trop long (245 caractères au plus).";
constexpr const char* kTextNoProgramPath = "Impossible de trouver le dossier du programme.";
constexpr const char* kTextChooserFailed = "Impossible d'afficher le sélecteur de fichiers.";
// The window stage's one failure in English, as the program always had it.
constexpr const char* kCaptionWindowError = "Error";
constexpr const char* kTextNoWindow = "Cannot create window";

// The file-name dialog's titles.
constexpr const char* kTitleClickLogName = "Nom du fichier intermediaire";
constexpr const char* kTitleSubtitleName = "Nom du fichier de sortie";

// The choosers' filters: pairs of a shown name and a pattern, each ended by
// a NUL, the list by a second one.
constexpr char kFilterLyrics[] = "Fichier texte (*.txt)\0*.txt\0Tout fichier (*.*)\0*.*\0";
constexpr char kFilterAnyFile[] = "Tout fichier (*.*)\0*.*\0";
constexpr char kFilterVideo[] = "Video for Windows\0*.avi\0";

// The items of the playbar's menu under Wine.
constexpr const char* kItemTextBackToStart = "Retour au début";
constexpr const char* kItemTextNormalSpeed = "Vitesse normale";
constexpr const char* kItemTextSlowSpeed = "Ralenti (moitié)";

constexpr const char* kTextDirectoryNotCp1252 =
    "Le dossier du programme contient un caractère que le programme ne peut pas utiliser.";
constexpr const char* kTextNameNotCp1252 =
    "Ce nom contient un caractère que le programme ne peut pas utiliser : il n'est pas pris.";
constexpr const char* kTextPathTooLong =
    "Ce chemin est trop long (255 caractères au plus) : il n'est pas pris.";
// Followed by the full path of the default file.
constexpr const char* kTextIniNameRefused =
    "Un nom de Zarbel.ini ne peut pas être utilisé tel quel ; le fichier par défaut est pris à sa place : ";

// Two working files on one file: the name that would clash is refused.
constexpr const char* kTextIsLyricsFile = "Ce fichier est déjà le fichier d'entrée.";
constexpr const char* kTextIsClickLog = "Ce fichier est déjà le fichier intermédiaire.";
constexpr const char* kTextIsSubtitleFile = "Ce fichier est déjà le fichier de sortie.";
constexpr const char* kTextIsVideo = "Ce fichier est la vidéo ouverte.";
constexpr const char* kTextIniLyricsIsClickLog =
    "Zarbel.ini donne un même fichier comme fichier d'entrée et comme fichier intermédiaire.";
constexpr const char* kTextIniLyricsIsSubtitle =
    "Zarbel.ini donne un même fichier comme fichier d'entrée et comme fichier de sortie.";
constexpr const char* kTextIniClickLogIsSubtitle =
    "Zarbel.ini donne un même fichier comme fichier intermédiaire et comme fichier de sortie.";
// After "Zarbel.ini, section [S] : KEY=VALUE".
constexpr const char* kTextIniOffsetRefused =
    " n'est pas un nombre entier de -86400000 à 86400000 ; 0 est pris à sa place.";
constexpr const char* kTextNoRateForOffsets =
    "La cadence de la vidéo est inconnue : les décalages en millisecondes ne sont pas appliqués.";
// The calibration: its report, built as "Retard à l'appui : 150 ms (± 12
// ms)" and so on (LagReport), and its failures.
constexpr const char* kCaptionCalibration = "Calibrage";
constexpr const char* kTextLagPress = "Retard à l'appui : ";
constexpr const char* kTextLagRelease = "Retard au relâché : ";
constexpr const char* kTextLagSpread = "(± : la moitié des clics sont plus près du retard que cela)";
constexpr const char* kTextLagBurstsOf = " salves comptées sur ";
constexpr const char* kTextLagKeep = "Garder ces retards comme décalages ?";
constexpr const char* kTextLagKeepPress = "Appui : ";
constexpr const char* kTextLagKeepRelease = "relâché : ";
constexpr const char* kTextNoBursts =
    "Ce n'est pas la chanson de calibrage : il manque le fichier des salves à côté de la vidéo.";
constexpr const char* kTextNoRateToMeasure =
    "La cadence de la vidéo est inconnue : impossible de mesurer le temps de réaction.";
constexpr const char* kTextTooFewTaps =
    "Trop peu de salves ont un clic pour mesurer le retard : recommencez la chanson de calibrage.";
// The offsets dialog.
constexpr const char* kTextOffsetRefused =
    "Un décalage est un nombre entier de millisecondes, de -86400000 à 86400000.";
constexpr const char* kTextNoFrameRate =
    "La cadence de la vidéo est inconnue : impossible d'écrire ce format de sortie.";
// The exports' translation file (one line per lyrics line) cannot be read:
// the export goes on without it.
constexpr const char* kTextTranslationUnreadable =
    "Le fichier de traduction ne peut pas être lu : les sous-titres sont écrits sans traduction.";
// A setting of Zarbel.ini's [export] section that cannot be taken; its
// name and value follow, and the default is kept.
constexpr const char* kTextIniExportSettingRefused =
    "Zarbel.ini : ce réglage de [export] est refusé, sa valeur par défaut est gardée : ";
// Followed by their count: lines of the lyrics that a timed export has no
// time for, neither their own nor a pause between their neighbours.
constexpr const char* kTextLinesLeftOut =
    "Des lignes des paroles n'ont aucun temps utilisable et manquent à ce fichier. Lignes absentes : ";

// The sound panel's one line when it has no picture to show.
constexpr const char* kTextSoundReading = "Lecture du son...";
constexpr const char* kTextSpectrumReading = "Calcul du spectre...";
constexpr const char* kTextNoSoundPicture =
    "Pas d'image du son de cette vidéo : seul un son PCM (8 ou 16 bits, mono ou stéréo) se lit.";
constexpr const char* kTextNoSoundTrack = "Cette vidéo n'a pas de son.";
