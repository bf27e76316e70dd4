// The program's own texts, in cp1252 once compiled (see CMakeLists.txt).
#pragma once

// Fixed French captions and message texts, which callers hand to ShowMessage as a text with its
// caption. A constexpr at namespace scope has internal linkage, so several sources can include
// these definitions without a link clash.
constexpr const char* kCaptionError = "Erreur";
constexpr const char* kCaptionErrorBang = "Erreur !";
constexpr const char* kCaptionWarning = "Attention !";

// RenameClickLog opens the new name before it closes the old stream, so the old log is still in
// use when this shows.
constexpr const char* kTextClickLogUnwritable = "Impossible d'écrire le fichier intermédiaire";
constexpr const char* kTextLyricsUnreadable = "Impossible d'ouvrir le fichier d'entrée";
constexpr const char* kTextFileUnreadable = "Impossible d'ouvrir ce fichier";
constexpr const char* kTextSubtitleUnwritable = "Impossible d'écrire le fichier de sortie !";
// A click moves the lyrics cursor on to the next '&' mark, hence the comparison of the two counts.
constexpr const char* kTextMismatch = "Le nombre d'esperluettes est different du nombre de clics.";
constexpr const char* kTextVideoUnreadable = "Impossible d'ouvrir la vidéo";
// The limit is spelled out in the text, so changing it means editing this line too.
constexpr const char* kTextDirectoryTooLong = "Le dossier du programme est trop long (245 caractères au plus).";
constexpr const char* kTextNoProgramPath = "Impossible de trouver le dossier du programme.";
constexpr const char* kTextChooserFailed = "Impossible d'afficher le sélecteur de fichiers.";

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
// Clicks are logged as frame numbers, and only a rate turns them into times: at 25 frames per
// second, frame 50 is 2 seconds.
constexpr const char* kTextNoFrameRate =
    "La cadence de la vidéo est inconnue : impossible d'écrire ce format de sortie.";
