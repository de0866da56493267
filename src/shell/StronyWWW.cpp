/*
 * Supplies the fixed https address of the program's help page.
 */
#include "shell/StronyWWW.h"

namespace mir {

QString StronaPomocy()
{
    return QStringLiteral("https://www.vantiro.pl/mirovel/pomoc");
}

}  // namespace mir
