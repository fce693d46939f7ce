/*
 * Runs the radio program as a child process on a temporary image file, and makes the memories the
 * tests load or compare with. The constructor writes start.img and takes the first line of output
 * as the terminal path, which stays empty after an early failure. stop() ends the process and
 * reads end.img, or start.img when no end was saved.
 */
#include "radioprocess.h"

#include "image/memoryimage.h"

#include <QFile>

RadioProcess::RadioProcess(const QByteArray &memory, const QStringList &extraArgs)
{
    const QString image = m_dir.filePath(QStringLiteral("start.img"));
    QFile f(image);
    if (!f.open(QIODevice::WriteOnly) || f.write(memory) != memory.size())
        return;
    f.close();
    QStringList args{QStringLiteral("--image"), image, QStringLiteral("--save"),
                     m_dir.filePath(QStringLiteral("end.img"))};
    if (!extraArgs.contains(QStringLiteral("--baud")))
        args << QStringLiteral("--baud") << QStringLiteral("0");
    args << extraArgs;
    m_process.start(QStringLiteral(ZR_BIN_DIR "/zr740uv-radio"), args);
    if (!m_process.waitForStarted(5000))
        return;
    // The path may arrive in pieces, so this waits for a whole line, until 5 s pass without output
    // or the process ends.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(5000)) {
    }
    m_path = QString::fromLocal8Bit(m_process.readLine()).trimmed();
}

RadioProcess::~RadioProcess()
{
    stop();
}

QByteArray RadioProcess::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        // Asks before it kills, because a killed process gets no chance to write end.img.
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
        m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
    }
    QFile end(m_dir.filePath(QStringLiteral("end.img")));
    if (end.open(QIODevice::ReadOnly))
        return end.readAll();
    QFile start(m_dir.filePath(QStringLiteral("start.img")));
    return start.open(QIODevice::ReadOnly) ? start.readAll() : QByteArray();
}

bool RadioProcess::waitForExit(int ms)
{
    // waitForFinished() returns false for a process that has already ended, so the state is asked
    // first.
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms);
}

QByteArray testRadioMemory()
{
    QByteArray m(4096, '\0');
    for (int i = 0; i < m.size(); ++i)
        m[i] = char((i * 7 + 3) & 0xFF);
    m.replace(0xC40, 16, QByteArray::fromHex("5A 52 37 34 30 44 00 00 13 60 17 40 40 00 47 00"));
    return m;
}

QByteArray withOwnHeaders(QByteArray memory, const QList<int> &offsets)
{
    for (int address = 0; address < memory.size(); address += 64) {
        // `offsets` must not be empty, and 61 is the largest that fits three bytes in a block.
        // With OwnHeaderOffsets, block 0xC40 is number 49, and 49 % 7 picks offset 0, on the model
        // text; hence the move to 30.
        int at = offsets.at(address / 64 % offsets.size());
        if (address == 0xC40 && at < 6)
            at = 30;
        memory[address + at] = char(address >> 8);
        memory[address + at + 1] = char(address & 0xFF);
        memory[address + at + 2] = char(0x40);
    }
    return memory;
}

QByteArray imageToWrite()
{
    QByteArray m = zr::MemoryImage().bytes();
    for (int row = 0; row < 0xC4; ++row)
        m[row * 16 + 5] = char(row);
    return m;
}

QByteArray expectedAfterRead(const QByteArray &radio)
{
    const QByteArray tables = zr::MemoryImage().bytes();
    QByteArray expected = radio;
    expected.replace(0xEA0, 100, tables.mid(0xEA0, 100));
    expected.replace(0xF10, 166, tables.mid(0xF10, 166));
    return expected;
}
