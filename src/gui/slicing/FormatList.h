#pragma once

#include <QComboBox>
#include <QCoreApplication>
#include <QStringList>

#include "i18n/Translate.h"
#include "slicing/SliceFormats.h"

namespace tavelin {

// The items of the page's and the area's format lists, by format index.
class FormatList {
    Q_DECLARE_TR_FUNCTIONS(tavelin::FormatList)

public:
    static constexpr int Automatic = SliceFormats::Automatic;
    // Whether the format's files take a quality.
    static bool takesQuality(int format) { return SliceFormats::ByIndex(format).takesQuality; }
    // The quality of the format's files when neither the area nor the page sets one.
    static int defaultQuality(int format) { return SliceFormats::ByIndex(format).defaultQuality; }

    // In e-mail mode, the formats that some mail clients do not show say so in the list
    // (choosing one is refused when the page is written); otherwise their plain captions.
    static void markForEmail(QComboBox* list, bool email) {
        for (const SliceFormat& format : SliceFormatTable) {
            if (format.inEmail || format.index >= list->count()) {
                continue;
            }
            const QString caption = tr(format.caption);
            list->setItemText(format.index,
                              email ? tr("%1 (nie w e-mailu)").arg(caption) : caption);
            // What the clients do is the core's text, in the core's language.
            list->setItemData(format.index,
                              email ? tr("W trybie e-mail niedostępny: to format, którego %1.")
                                          .arg(QString::fromUtf8(Tr(format.notShownBy)))
                                    : QString(),
                              Qt::ToolTipRole);
        }
    }

    static QStringList items() {
        QStringList captions;
        for (const SliceFormat& format : SliceFormatTable) {
            captions << tr(format.caption);
        }
        return captions;
    }

private:
    // The core's captions, in Polish, for the translators.
    static constexpr const char* Captions[] = {
        QT_TR_NOOP("Pliki JPEG"),   QT_TR_NOOP("Pliki PNG"),  QT_TR_NOOP("Pliki GIF"),
        QT_TR_NOOP("Pliki BMP"),    QT_TR_NOOP("Pliki WebP"), QT_TR_NOOP("Pliki PNG (paleta)"),
        QT_TR_NOOP("Automatyczny"), QT_TR_NOOP("Pliki AVIF")};
};

} // namespace tavelin
