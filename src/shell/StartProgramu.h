#pragma once
// The start window's steps that are not windows: locale and formats, folders and files, settings.
#include "shell/Foldery.h"

namespace mir {

struct WynikStartu {
    UkladFolderow Uklad;     // FolderDokumentow and FolderStartowyBazy are the start window's own
    WynikFolderow Foldery;   // messages to show; Zakoncz: end the program without its window
};

/// Locale and formats, the folders and file paths (Globalne.h), then the settings (`Ust`), unless a
/// portable copy runs under a wrong name. The start window shows the messages afterwards.
WynikStartu StartProgramu();

}  // namespace mir
