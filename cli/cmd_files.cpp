// Commands on whole data files and raw images: new, info, hexdump, decode, encode.

#include "command.h"

#include "io/datafile.h"
#include "texts/hextext.h"

#include <bit>

namespace zr::cli {

namespace {

// A default-constructed MemoryImage is all the content there is, so nothing is read. An existing
// file at the output path is replaced without a question.
int newFile(const Args &args)
{
    return storeDataFile(MemoryImage(), args.value(QStringLiteral("output")));
}

QString printable(const QByteArray &bytes)
{
    QString text;
    // Bytes from 0x80 up become dots whether plain char is signed or not: as negative values they
    // fail the first test, as positive ones the second. 0x7F is a control character and is left
    // out too.
    for (char c : bytes)
        text += (c >= 0x20 && c < 0x7F) ? QChar::fromLatin1(c) : QLatin1Char('.');
    return text;
}

int info(const Args &args)
{
    MemoryImage image;
    if (const int code = loadDataFile(args.positional[0], image))
        return code;
    // Loading leaves the image's band limits as they were, so without this step the limits printed
    // below would not be the file's.
    image.decodeBandLimits();
    const BandLimits &limits = image.bandLimits();
    // Each set bit of the map counts as one channel: bytes 0x03 and 0x80 give 2 + 1 = 3. The map's
    // length is taken as the distance to ScanAddMap, so moving either region changes what is
    // counted. The cast is needed because std::popcount takes unsigned types only.
    int programmed = 0;
    for (char byte : image.read(Region::InUseMap, Region::ScanAddMap - Region::InUseMap))
        programmed += std::popcount(quint8(byte));

    out() << "Model: " << printable(image.read(Region::ModelText, Region::ModelTextSize)) << '\n'
          << "Band 0 (VHF): " << limits.lower[0] << "-" << limits.upper[0] << " MHz\n"
          << "Band 1 (UHF): " << limits.lower[1] << "-" << limits.upper[1] << " MHz\n"
          << "Programmed channels: " << programmed << '\n';
    return ExitOk;
}

int hexdump(const Args &args)
{
    MemoryImage image;
    if (const int code = loadDataFile(args.positional[0], image))
        return code;
    // The label is the row number, not a byte offset: with 16 bytes to a row, row 18 starts at
    // byte 288.
    for (int row = 0; row < Region::RowCount; ++row) {
        const QByteArray bytes = image.read(row * Region::RowSize, Region::RowSize);
        out() << hexText(uint(row), 3) << ": " << hexBytes(bytes) << '\n';
    }
    return ExitOk;
}

int decode(const Args &args)
{
    MemoryImage image;
    if (const int code = loadDataFile(args.positional[0], image))
        return code;
    // writeFile has already printed the reason when it fails, so only the exit code is chosen
    // here.
    return writeFile(args.value(QStringLiteral("output")), image.bytes()) ? ExitOk : ExitFile;
}

int encode(const Args &args)
{
    QByteArray bytes;
    // The size is checked here, before the image is replaced, so a file of any other length ends
    // the command with no output written.
    if (!readImageFile(args.positional[0], bytes))
        return ExitFile;
    MemoryImage image;
    image.replace(bytes);
    return storeDataFile(image, args.value(QStringLiteral("output")));
}

} // namespace

// The handlers index positional[0] without a check of their own, so the count of 1 in their
// entries has to stay in step with them.
QList<Command> fileCommands()
{
    return {
        {QStringLiteral("new"),
         QString(),
         QStringLiteral("write a data file of the default image"),
         {outputOption(QStringLiteral("FILE.dat"))},
         0,
         newFile},
        {QStringLiteral("info"),
         QStringLiteral("FILE.dat"),
         QStringLiteral("model, band limits, number of programmed channels"),
         {},
         1,
         info},
        {QStringLiteral("hexdump"),
         QStringLiteral("FILE.dat"),
         QStringLiteral("show the image as 256 rows of 16 bytes"),
         {},
         1,
         hexdump},
        {QStringLiteral("decode"),
         QStringLiteral("FILE.dat"),
         QStringLiteral("write the 4096 bytes of the image"),
         {outputOption(QStringLiteral("IMAGE.bin"))},
         1,
         decode},
        {QStringLiteral("encode"),
         QStringLiteral("IMAGE.bin"),
         QStringLiteral("store a 4096-byte image as a data file"),
         {outputOption(QStringLiteral("FILE.dat"))},
         1,
         encode},
    };
}

} // namespace zr::cli
