/*
 * Checks and converts the four band limit texts. Both ValidateLimit and limitsFromTexts get their
 * numbers from limitValue, so they agree on what a box holds. limitsFromTexts itself checks
 * neither range nor order.
 */
#include "settings/modelinfo.h"

#include "base/check.h"

namespace zr::ModelInfo {

int limitValue(const QString &text)
{
    int v = 0;
    for (const QChar c : text) {
        // Stopping once v passes 99999 keeps it at or below 999999, far from overflow; 136.5 ends
        // at the point and gives 136.
        if (!c.isDigit() || v > 99999)
            break;
        v = v * 10 + c.digitValue();
    }
    return v;
}

QString ValidateLimit(int box, const LimitTexts &texts, const QString &focusText)
{
    const int v = limitValue(texts[size_t(box)]);
    QString result = texts[size_t(box)];
    switch (box) {
    case ALower:
        if (v < HardwareRange.lower[0])
            result = QString::number(HardwareRange.lower[0]);
        break;
    case AUpper:
        if (v > HardwareRange.upper[0])
            result = QString::number(HardwareRange.upper[0]);
        break;
    case BLower:
        if (v < HardwareRange.lower[1])
            result = QString::number(HardwareRange.lower[1]);
        break;
    case BUpper:
        if (v > HardwareRange.upper[1])
            result = QString::number(HardwareRange.upper[1]);
        break;
    default:
        ZR_FAULT("model information: no limit box %d", box);
    }
    // Both bands are compared whichever box is checked, and equal limits fail too. The typed texts
    // count, not result: 100 with an upper limit of 174 passes and returns 134.
    if (limitValue(texts[AUpper]) <= limitValue(texts[ALower]) ||
        limitValue(texts[BUpper]) <= limitValue(texts[BLower]))
        result = focusText;
    return result;
}

LimitTexts textsFromLimits(const BandLimits &limits)
{
    return {QString::number(limits.lower[0]), QString::number(limits.upper[0]),
            QString::number(limits.lower[1]), QString::number(limits.upper[1])};
}

BandLimits limitsFromTexts(const LimitTexts &texts)
{
    BandLimits limits;
    limits.lower[0] = limitValue(texts[ALower]);
    limits.upper[0] = limitValue(texts[AUpper]);
    limits.lower[1] = limitValue(texts[BLower]);
    limits.upper[1] = limitValue(texts[BUpper]);
    return limits;
}

} // namespace zr::ModelInfo
