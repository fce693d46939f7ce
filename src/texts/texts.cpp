#include "texts/texts.h"

#include "base/check.h"

#include <map>

namespace zr {

namespace {

struct NumberedText
{
    int number;
    const char *en;
    const char *zh;
};

// The numbered texts: English number n, Chinese n + 1000.
const NumberedText kTexts[] = {
    {1031, "&Read", "读取(&R)"},
    {1032, "&Write", "写入(&W)"},
    {1046, "&Close", "关闭(&C)"},
    {1048, "Num", "编号"},
    {1049, "CallList", "呼叫列表"},
    {1051, "Code", "码"},
    {1100, "On", "开"},
    {1101, "Off", "关"},
    {1102, "&OK", "确定(&O)"},
    {1103, "&Cancel", "取消(&C)"},
    {1105, "Auto", "自动"},
    {1110, "File has been modified, save it now?", "当前文件已被修改，是否现在保存？"},
    {1125, "Option Signal", "可选信令"},
    {1150, "Off", "关"},
    {1200, "RX Freq", "接收频率"},
    {1202, "TX Freq", "发射频率"},
    {1206, "Frequency", "频率"},
    {1211, "Decode", "解码"},
    {1212, "Encode", "编码"},
    {1213, "TX Power", "发射功率"},
    {1216, "W/N", "宽/窄"},
    {1222, "Option", "可选"},
    {1226, "Carrier", "载波"},
    {1233, "Opt Signal", "可选信令"},
    {1239, "CH", "信道"},
    {1245, "VFO", "全频"},
    {1247, "Name", "名称"},
    {1253, "VOX", "声控"},
    {1254, "BCL", "繁忙锁定"},
    {1255, "Scan Add", "扫描添加"},
    {1309, "Model Information", "机型信息"},
    {1310, "Key Assignment", "键设定"},
    {1317, "Communication Port", "通信端口"},
    {1318, "COM", "通信口"},
    {1334, "About", "关于"},
    {1337, "Radio Information ", "本机信息"},
    {1409, "Back Light", "背光灯"},
    {1414, "Beep", "提示音"},
    {1415, "Battery Save", "省电模式"},
    {1430, "Scan Mode", "扫描模式"},
    {1431, "VOX Gain Level", "声控增益电平"},
    {1432, "VOX Delay Time", "声控延时"},
    {1436, "MsgMode", "信息显示模式"},
    {1439, "PowerOn Msg", "开机信息"},
    {1442, "Password Pin", "密码设置"},
    {1443, "Power On", "开机"},
    {1447, "Time", "时间"},
    {1451, "sec", "秒"},
    {1454, "DC", "电压"},
    {1455, "MSG", "信息"},
    {1456, "Seek", "搜索"},
    {1503, "First Digit Time[ms]", "首位数码时间[毫秒]"},
    {1504, "First Digit Delay[ms]", "首位数码延迟[毫秒]"},
    {1522, "Normal", "常规"},
    {1532, "Digit Time(ms)", "数码宽度(毫秒)"},
    {1533, "Inter Digit Time(ms)", "数码间隔(毫秒)"},
    {1602, "Do you wish to continue?", "是否继续？"},
    {1603, "Write data to radio.", "向对讲机写入数据。"},
    {1607, "Check Connection. Retry or Cancel?", "检测连接。重试或取消？"},
    {1608, "Reading completed!", "成功读完！"},
    {1609, "Writing completed!", "成功写完！"},
    {1633, "Read data from radio", "从对讲机读取数据"},
    {1642, "warning", "警告"},
    {1644, "Password must be 4 digits", "密码必须是四个字符"},
    {1646, "ScramblerNo.", "扰频组别"},
    {1650, "The Data will be changed!", "信道数据将被更新!"},
    {1652, "Now Reading !", "正在读取！"},
    {1653, "Now Writting !", "正在写入！"},
    {1676, "AutoResponse", "自动回复"},
};

const std::map<int, const NumberedText *> &index()
{
    static const std::map<int, const NumberedText *> map = [] {
        std::map<int, const NumberedText *> m;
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
    ZR_CHECK(it != index().end(), "text %d is missing from the text table", number);
    return QString::fromUtf8(lang == Language::Chinese ? it->second->zh : it->second->en);
}

bool hasText(int number)
{
    return index().count(number) != 0;
}

} // namespace zr
