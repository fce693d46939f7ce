#pragma once

// Every English/Chinese pair of the interface that is not a numbered text,
// kept here in one place, one section per window or block. A window takes a
// pair's text in the current language with `Tr::Name.text(lang)`.

#include "app/texts.h"

namespace zr::Tr {

// ---- Shared words ---------------------------------------------------------
inline constexpr TextPair Product{"ZR740 UV", "ZR740 UV"};
inline constexpr TextPair NoTone{"None", "无"};
inline constexpr TextPair None{"None", "无"};
inline constexpr TextPair Off{"Off", "关"};
inline constexpr TextPair On{"On", "开"};
inline constexpr TextPair Yes{"Yes", "是"};
inline constexpr TextPair No{"No", "否"};

// ---- Channel record and grids ----------------------------------------------
inline constexpr TextPair Low{"Low", "低"};
inline constexpr TextPair High{"High", "高"};
inline constexpr TextPair Wide{"Wide", "宽带"};
inline constexpr TextPair Narrow{"Narrow", "窄带"};
inline constexpr TextPair Carrier{"Carrier", "载波"};
inline constexpr TextPair QtDqt{"QT/DQT", "QT/DQT"};
inline constexpr TextPair Plus{"Plus", "加"};
inline constexpr TextPair Minus{"Minus", "减"};
inline constexpr TextPair Bot{"BOT", "发射开始"};
inline constexpr TextPair Eot{"EOT", "发射结束"};
inline constexpr TextPair Both{"BOTH", "两者"};
inline constexpr TextPair Dtmf{"DTMF", "DTMF"};
inline constexpr TextPair FiveTone{"5-Tone", "五音"};
inline constexpr TextPair Msk{"MSK", "MSK"};
inline constexpr TextPair Compand{"Compand", "压扩"};
inline constexpr TextPair Scramble{"Scramble", "扰频"};
inline constexpr TextPair PttIdHeader{"PTT ID", "PTT ID"};
inline constexpr TextPair VoxHeader{"Vox", "声控"};
inline constexpr TextPair CompanderHeader{"Compander", "压扩器"};
inline constexpr TextPair ScramblerHeader{"Scrambler", "扰频器"};
inline constexpr TextPair ChannelWindow{"Channel Information", "信道信息"};
inline constexpr TextPair VfoWord{"VFO", "全频信道"};
inline constexpr TextPair OffsetFreq{"Offset Freq", "频差"};
inline constexpr TextPair Duplex{"Duplex", "异频"};

// ---- Data file --------------------------------------------------------------
inline constexpr TextPair InvalidFileType{"Invalid File Type!", "文件类型错误！"};
inline constexpr TextPair InvalidFileSize{"Invalid File size!", "文件大小错误！"};
inline constexpr TextPair ErrorTitle{"Error", "Error"};

// ---- Main window ------------------------------------------------------------
inline constexpr TextPair ClearAllData{"Clear All Data!", "清空所有数据!"};

// ---- Navigation tree --------------------------------------------------------
inline constexpr TextPair TreeModel{"Model Information", "机型设置"};
inline constexpr TextPair TreeChannel{"Channel Information", "信道信息"};
inline constexpr TextPair TreeVfo{"VFO", "全频信道"};
inline constexpr TextPair TreeCallSuffix{"| Call", "| Call"};
inline constexpr TextPair TreeOptFeatures{"Optional Features", "可选功能"};
inline constexpr TextPair TreeDtmf{"DTMF", "DTMF"};
inline constexpr TextPair TreeMsk{"MSK", "MSK"};
inline constexpr TextPair TreeFiveTone{"5-Tone", "五音"};
inline constexpr TextPair TreeStun{"DisStun", "解除遥毙"};
inline constexpr TextPair TreeKeys{"Key Assignment", "侧键设定"};
inline constexpr TextPair TreeRadio{"Radio", "收音机"};
inline constexpr TextPair TreeMessage{"Radio Information ", "本机信息"};

// ---- About dialog -----------------------------------------------------------
inline constexpr TextPair AboutVersion{"Version :", "版  本："};
inline constexpr TextPair AboutReleased{"Released :", "发布时间："};

// ---- Channel list print -----------------------------------------------------
inline constexpr TextPair PrintTitle{"Channel Information", "信道信息"};
inline constexpr TextPair PrintNoChannels{"No channels are programmed.", "没有已编程的信道。"};

// ---- Clone protocol ---------------------------------------------------------
inline constexpr TextPair ModelError{"Model error!", "机型错误！"};
inline constexpr TextPair WarningTitle{"Warning", "Warning"};

// ---- Radio link ---------------------------------------------------------------
inline constexpr TextPair PortPermissionHint{
    "You have no access to this port. Add your user to the group \"dialout\" "
    "(sudo usermod -aG dialout $USER), then log out and in again.",
    "没有使用此端口的权限。请把用户加入 \"dialout\" 组"
    "（sudo usermod -aG dialout $USER），然后注销并重新登录。"};
inline constexpr TextPair PortDevice{"Device:", "设备："};
inline constexpr TextPair PortNoDevice{"(not present)", "（不存在）"};
inline constexpr TextPair PortOtherDevice{"Other device (path):", "其他设备（路径）："};
// The calibration dialog is a service window; its texts are the same in both
// languages.
inline constexpr TextPair AnalogSet{"Analog Set", "Analog Set"};
inline constexpr TextPair AdvWide{"Wide", "Wide"};
inline constexpr TextPair AdvNarrow{"Narrow", "Narrow"};
inline constexpr TextPair AdvCompandWide{"Compand|Wide", "Compand|Wide"};
inline constexpr TextPair AdvCompandNarrow{"Compand|Narrow", "Compand|Narrow"};
inline constexpr TextPair AdvDiscInput{"Disc input gain", "Disc input gain"};
inline constexpr TextPair AdvAudioOutput{"Audio output gain", "Audio output gain"};
inline constexpr TextPair AdvMicInput{"Mic input gain", "Mic input gain"};
inline constexpr TextPair AdvModOutput{"Mod output Gain", "Mod output Gain"};
inline constexpr TextPair AdvGainFrame{"Analogue Setting Gain", "Analogue Setting Gain"};

inline constexpr TextPair AdvFieldLabels[21] = {
    {"Fine Input Gain", "Fine Input Gain"},
    {"Fine Audio Output Gain", "Fine Audio Output Gain"},
    {"Fine mod Output Gain", "Fine mod Output Gain"},
    {"Audio Offset Gain", "Audio Offset Gain"},
    {"Mod Offset Gain", "Mod Offset Gain"},
    {"Ramp Rate Up", "Ramp Rate Up"},
    {"Limit Setting", "Limit Setting"},
    {"Tone Tx Level", "Tone Tx Level"},
    {"Ramp Rate Down", "Ramp Rate Down"},
    {"Low Power(134-140)", "Low Power(134-140)"},
    {"Low Power(140-150)", "Low Power(140-150)"},
    {"Low Power(150-176)", "Low Power(150-176)"},
    {"Low Power(400-430)", "Low Power(400-430)"},
    {"Low Power(430-450)", "Low Power(430-450)"},
    {"Low Power(450-480)", "Low Power(450-480)"},
    {"High Power(134-140)", "High Power(134-140)"},
    {"High Power(140-150)", "High Power(140-150)"},
    {"High Power(150-176)", "High Power(150-176)"},
    {"High Power(400-430)", "High Power(400-430)"},
    {"High Power(430-450)", "High Power(430-450)"},
    {"High Power(450-480)", "High Power(450-480)"},
};

} // namespace zr::Tr
