#pragma once

// The command table of zr740uv-cli. Each group of commands lives in its own
// cmd_*.cpp and hands its entries to main.cpp through one function below.

#include "image/memoryimage.h"
#include "io/inputfile.h"
#include "texts/texts.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

namespace zr::cli {

/// Exit codes of every command.
enum Exit : int {
    ExitOk = 0,
    ExitFailure = 1,   ///< anything else that went wrong
    ExitUsage = 2,     ///< bad command line
    ExitFile = 3,      ///< a file that cannot be read or written, or is refused
    ExitDifferent = 4, ///< diff: the two images differ
};

/// One option a command accepts, such as "-o FILE".
struct Option
{
    QString name;      ///< long form without dashes: "output"
    QChar shortName;   ///< single letter, or null
    QString valueName; ///< "FILE"; empty for a switch
    QString help;
    bool required = false;
    /// Whether the option may be given more than once, each time adding a
    /// value to a list; any other option given twice is a usage error.
    bool repeatable = false;
};

/// A command line after parsing against a command's options.
struct Args
{
    QStringList positional;
    /// By Option::name, in the order given; one "" for a given switch.
    QHash<QString, QStringList> values;

    bool has(const QString &name) const { return values.contains(name); }
    /// The value of an option that is given once ("" when not given).
    QString value(const QString &name) const { return values.value(name).value(0); }
    /// Every value of a repeatable option.
    QStringList list(const QString &name) const { return values.value(name); }
};

struct Command
{
    QString name;
    QString arguments; ///< positional arguments for the usage line: "FILE.dat"
    QString summary;
    QList<Option> options;
    int positionalCount = 0;
    std::function<int(const Args &)> run;
    /// How many more positional arguments may follow (diff takes one or two).
    int optionalPositional = 0;
};

// ---- Command groups ----------------------------------------------------------
/// new, info, hexdump, decode, encode.
QList<Command> fileCommands();
/// channels.
QList<Command> channelCommands();
/// export-csv, import-csv.
QList<Command> csvCommands();
/// read, write (the radio over a serial port).
QList<Command> radioCommands();
/// write's fleet form (several --port, --identities, --log): writes `image`
/// to the radios on `devices` at once and returns the command's exit;
/// `interrupted` says when Ctrl+C has asked every radio to stop.
int writeFleet(const Args &args, const QStringList &devices, const MemoryImage &image,
               Language lang, int retries, const std::function<bool()> &interrupted);
/// export-yaml, import-yaml.
QList<Command> textCommands();
/// diff (two data files, or a data file and the radio).
QList<Command> diffCommands();

// ---- Shared helpers ------------------------------------------------------------
QTextStream &out();
QTextStream &err();

/// Prints "zr740uv-cli: message" and a hint to the help, returns ExitUsage.
int usageError(const QString &message);
/// Prints "zr740uv-cli: message", returns `code`.
int fail(const QString &message, int code = ExitFile);

/// The "-o FILE" option, required; `valueName` names the kind of file.
Option outputOption(const QString &valueName);
/// The "--lang en|zh" option.
Option languageOption();
/// The "-q, --quiet" switch: no progress and no summary.
Option quietOption();
/// The language of "--lang"; false (after a usage message) for another value.
bool parseLanguage(const Args &args, Language &lang);

// Every file named on the command line may be "-": standard input where the
// command reads it, standard output where it writes it. Standard input is
// read under the same bound as a file of its kind.

/// How messages name `path`: "standard input" for "-".
QString inputName(const QString &path);
/// How messages name `path`: "standard output" for "-".
QString outputName(const QString &path);

/// Why `value` names no serial device ("" when it does, with `device` set),
/// as parsePort says it but without printing.
QString portProblem(const QString &value, QString &device);
/// The serial device a --port value names: a path stays a path (a relative
/// one too: "./tty"), a bare number 1-20 is the device that port number
/// stands for. An empty value and a number outside 1-20 are usage errors:
/// false after the message.
bool parsePort(const QString &value, QString &device);
/// Why a file cannot be created at `path` (its folder is missing or not
/// writable, or it is a folder), in `lang`; "" when it can. "-" (standard
/// output) always can.
QString outputProblem(const QString &path, Language lang);

// ---- The radio link, for commands beside read and write ------------------------
/// The serial device and restarts of a command that talks to the radio.
struct RadioLink
{
    QString device;
    int retries = 0;
};
/// --port DEVICE (required when `portRequired`), --retries N, --trace FILE.
QList<Option> radioLinkOptions(bool portRequired);
/// The link of --port and --retries; false after a usage message.
bool parseRadioLink(const Args &args, RadioLink &link);
/// How a read radio goes into an image.
enum class RadioImage {
    AsOpened, ///< with the steps that follow a read (the system's tone tables over the radio's)
    AsHeld    ///< every byte as the radio holds it (band limits read, baseline taken)
};
/// Reads the whole radio on `link` as read does (progress bar unless -q,
/// --trace, restarts, Ctrl+C) and, once it is complete, puts it into
/// `image` as `as` says; before that `image` is left alone. Returns ExitOk
/// or, after the messages, the exit code.
int readRadioInto(const RadioLink &link, const Args &args, Language lang, MemoryImage &image,
                  RadioImage as = RadioImage::AsOpened);
/// Whether a stop (Ctrl+C, a terminate signal, the terminal closing) came
/// during the last radio transfer, which then may have completed all the same.
bool stopWasAsked();

/// Opens a data file into `image` as the program's Open does (band limits
/// left as they are). Returns ExitOk or, after the message, ExitFile.
int loadDataFile(const QString &path, MemoryImage &image);
/// Reads a raw memory image, which must have exactly Region::ImageSize bytes;
/// no more than one byte beyond that is read. On failure prints why.
bool readImageFile(const QString &path, QByteArray &bytes);
/// Opens an outside file to read from, refusing anything that is not a
/// regular file; on failure prints "cannot read PATH: why".
bool openInput(const QString &path, InputFile &file);
/// Replaces `path` by `bytes` atomically, or writes them to standard output;
/// on failure prints "cannot write PATH: why".
bool writeFile(const QString &path, const QByteArray &bytes);
/// Writes `image` as a data file with writeFile; returns ExitOk or, after
/// the message, ExitFile.
int storeDataFile(const MemoryImage &image, const QString &path);

} // namespace zr::cli
