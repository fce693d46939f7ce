/*
 * Turns a text number and a language into a display string. Both wordings of a text sit in one row
 * of a constant table, and a map from number to row is built from that table on the first lookup,
 * then shared by the later ones. LoadText treats an absent number as a failed check, while hasText
 * asks the same map and just answers yes or no, so it can be called first when a number may be
 * unknown.
 */
#include "texts/texts.h"

#include "base/check.h"
#include "texts/textids.h"

#include <map>

namespace zr {

namespace {

// One row per text, so a new text needs both wordings at once. The lookup matches the row's number
// alone and adds no offset; the language only picks the column.
struct NumberedText
{
    int number;
    // An ampersand marks the shortcut letter in Qt button and menu labels. It is handed out
    // unchanged, so a plain label would need it removed or escaped.
    const char *en;
    const char *zh;
};

// The numbered texts: English number n, Chinese n + 1000.
const NumberedText kTexts[] = {
    {TextId::Read, "&Read", "读取(&R)"},
    {TextId::Write, "&Write", "写入(&W)"},
    {TextId::Close, "&Close", "关闭(&C)"},
    {TextId::Num, "Num", "编号"},
    {TextId::CallList, "CallList", "呼叫列表"},
    {TextId::Code, "Code", "码"},
    {TextId::On, "On", "开"},
    {TextId::Off, "Off", "关"},
    {TextId::Ok, "&OK", "确定(&O)"},
    {TextId::Cancel, "&Cancel", "取消(&C)"},
    {TextId::Auto, "Auto", "自动"},
    {TextId::SaveModified, "File has been modified, save it now?",
     "当前文件已被修改，是否现在保存？"},
    {TextId::OptionSignalTitle, "Option Signal", "可选信令"},
    {TextId::CarrierOff, "Off", "关"},
    {TextId::RxFreq, "RX Freq", "接收频率"},
    {TextId::TxFreq, "TX Freq", "发射频率"},
    {TextId::Frequency, "Frequency", "频率"},
    {TextId::Decode, "Decode", "解码"},
    {TextId::Encode, "Encode", "编码"},
    {TextId::TxPower, "TX Power", "发射功率"},
    {TextId::WideNarrow, "W/N", "宽/窄"},
    {TextId::Option, "Option", "可选"},
    {TextId::Carrier, "Carrier", "载波"},
    {TextId::OptSignal, "Opt Signal", "可选信令"},
    {TextId::Channel, "CH", "信道"},
    {TextId::Vfo, "VFO", "全频"},
    {TextId::Name, "Name", "名称"},
    {TextId::Vox, "VOX", "声控"},
    {TextId::Bcl, "BCL", "繁忙锁定"},
    {TextId::ScanAdd, "Scan Add", "扫描添加"},
    {TextId::ModelInformation, "Model Information", "机型信息"},
    {TextId::KeyAssignment, "Key Assignment", "键设定"},
    {TextId::CommunicationPort, "Communication Port", "通信端口"},
    {TextId::Com, "COM", "通信口"},
    {TextId::About, "About", "关于"},
    {TextId::RadioInformation, "Radio Information ", "本机信息"},
    {TextId::BackLight, "Back Light", "背光灯"},
    {TextId::Beep, "Beep", "提示音"},
    {TextId::BatterySave, "Battery Save", "省电模式"},
    {TextId::ScanMode, "Scan Mode", "扫描模式"},
    {TextId::VoxGainLevel, "VOX Gain Level", "声控增益电平"},
    {TextId::VoxDelayTime, "VOX Delay Time", "声控延时"},
    {TextId::MsgMode, "MsgMode", "信息显示模式"},
    {TextId::PowerOnMsg, "PowerOn Msg", "开机信息"},
    {TextId::PasswordPin, "Password Pin", "密码设置"},
    {TextId::PowerOn, "Power On", "开机"},
    {TextId::Time, "Time", "时间"},
    {TextId::Seconds, "sec", "秒"},
    {TextId::Dc, "DC", "电压"},
    {TextId::Msg, "MSG", "信息"},
    {TextId::Seek, "Seek", "搜索"},
    {TextId::FirstDigitTime, "First Digit Time[ms]", "首位数码时间[毫秒]"},
    {TextId::FirstDigitDelay, "First Digit Delay[ms]", "首位数码延迟[毫秒]"},
    {TextId::Normal, "Normal", "常规"},
    {TextId::DigitTime, "Digit Time(ms)", "数码宽度(毫秒)"},
    {TextId::InterDigitTime, "Inter Digit Time(ms)", "数码间隔(毫秒)"},
    {TextId::ContinueQuestion, "Do you wish to continue?", "是否继续？"},
    {TextId::WriteToRadio, "Write data to radio.", "向对讲机写入数据。"},
    {TextId::CheckConnection, "Check Connection. Retry or Cancel?", "检测连接。重试或取消？"},
    {TextId::ReadingCompleted, "Reading completed!", "成功读完！"},
    {TextId::WritingCompleted, "Writing completed!", "成功写完！"},
    {TextId::ReadFromRadio, "Read data from radio", "从对讲机读取数据"},
    {TextId::Warning, "warning", "警告"},
    {TextId::PasswordFourDigits, "Password must be 4 digits", "密码必须是四个字符"},
    {TextId::ScramblerNo, "ScramblerNo.", "扰频组别"},
    {TextId::DataWillChange, "The Data will be changed!", "信道数据将被更新!"},
    {TextId::NowReading, "Now Reading !", "正在读取！"},
    {TextId::NowWriting, "Now Writting !", "正在写入！"},
    {TextId::AutoResponse, "AutoResponse", "自动回复"},
};

const std::map<int, const NumberedText *> &index()
{
    // A function-local static is filled once, on first use, and C++ makes that initialisation safe
    // between threads. Nothing changes the map afterwards.
    static const std::map<int, const NumberedText *> map = [] {
        std::map<int, const NumberedText *> m;
        // The loop variable must stay a reference: the map stores its address, which has to point
        // into kTexts and not at a temporary copy. If two rows share a number, emplace keeps the
        // earlier one and silently ignores the later.
        for (const NumberedText &t : kTexts)
            m.emplace(t.number, &t);
        return m;
    }();
    return map;
}

} // namespace

QString LoadText(int number, Language lang)
{
    const auto it = index().find(number);
    // The next line dereferences the iterator, so an absent number must not get past this point.
    ZR_CHECK(it != index().end(), "text %d is missing from the text table", number);
    // Any language other than Chinese gets the English column. For example, TextId::Read gives
    // "读取(&R)" for Chinese and "&Read" otherwise. The literals must be stored as UTF-8, or the
    // Chinese wording comes out garbled.
    return QString::fromUtf8(lang == Language::Chinese ? it->second->zh : it->second->en);
}

bool hasText(int number)
{
    return index().count(number) != 0;
}

} // namespace zr
