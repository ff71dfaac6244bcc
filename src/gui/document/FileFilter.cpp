/*
 * Turns a list of captions and patterns separated by bars into the toolkit's filter entries.
 */
#include "gui/document/FileFilter.h"

namespace tavelin {

QStringList FileFilter::entries(const QString& filter, bool bothCases) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Parts are taken in pairs; a last caption without patterns is dropped, and an empty filter
    // gives no entries.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (QString pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (pattern == QStringLiteral("*.*")) {
                pattern = QStringLiteral("*");
            }
            const QStringList variants = bothCases
                                             ? QStringList{pattern.toLower(), pattern.toUpper()}
                                             : QStringList{pattern};
            for (const QString& variant : variants) {
                // "*" is the same in both cases, so it is kept once, as is a pattern repeated in
                // the list.
                if (!patterns.contains(variant)) {
                    patterns << variant;
                }
            }
        }
        result << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                      QLatin1Char(')');
    }
    return result;
}

} // namespace tavelin
