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

// ---- Option signal ----------------------------------------------------------
// The panel's texts are numbered texts (1125, 1150, 1522, 1226).

// ---- Broadcast radio --------------------------------------------------------
inline constexpr TextPair RadioWindow{"Radio", "收音机"};
inline constexpr TextPair RadioChannels{"Radio CH", "收音机信道"};
inline constexpr TextPair RadioSetup{"Radio Setup", "收音机设置"};
inline constexpr TextPair RadioBand{"Band", "频段"};
inline constexpr TextPair RadioStep{"Step", "步进"};
inline constexpr TextPair MhzUnit{"(MHz)", "(MHz)"};

// ---- Model information ------------------------------------------------------
inline constexpr TextPair ModelBand{"Band", "频段"};
inline constexpr TextPair ModelBandA{"-A(134-176 MHz)", "-A(134-176 MHz)"};
inline constexpr TextPair ModelBandB{"-B(400-480 MHz)", "-B(400-480 MHz)"};
inline constexpr TextPair ModelRangeBar{"____", "____"};

// ---- Memory map -------------------------------------------------------------
inline constexpr TextPair MemoryMapWindow{"Memory Map", "Memory Map"};
inline constexpr TextPair MemoryMapOk{"&OK", "&OK"};
inline constexpr TextPair MemoryMapCancel{"&Cancel", "&Cancel"};
inline constexpr TextPair MemoryMapAddress{"Address", "地址"};
inline constexpr TextPair MemoryMapEquals{"=", "="};

// ---- DTMF ---------------------------------------------------------------------
inline constexpr TextPair DtmfSettingTab{"Setting", "设置"};
inline constexpr TextPair DtmfAutodialList{"Autodial List", "自动拨号列表"};
inline constexpr TextPair DtmfAutoResetTimer{"Auto Reset Timer[s]", "自动复位时间[秒]"};
inline constexpr TextPair DtmfGroupCode{"Group Code", "组代码"};
inline constexpr TextPair DtmfIdCode{"ID Code", "ID代码"};
inline constexpr TextPair DtmfTxStun{"Tx Stun", "遥毙发射"};
inline constexpr TextPair DtmfCancelTxStun{"Cancel Tx Stun", "解除遥毙发射"};
inline constexpr TextPair DtmfRxTxStun{"Rx/Tx Stun", "遥毙接收/发射"};
inline constexpr TextPair DtmfCancelRxTxStun{"Cancel Rx/Tx Stun", "解除遥毙接收/发射"};
inline constexpr TextPair DtmfAlertTranspond{"Alert/Transpond", "呼叫提示/自动应答"};
inline constexpr TextPair DtmfCallAlert{"Call Alert", "呼叫提示"};
inline constexpr TextPair DtmfTranspondAlert{"Transpond-Alert", "自动应答-提示音"};
inline constexpr TextPair DtmfTranspondIdCode{"Transpond-ID Code", "自动应答-ID代码"};
inline constexpr TextPair DtmfDelayTime{"Delay Time[ms]", "使用QT时延迟[毫秒]"};
inline constexpr TextPair DtmfDKeyAssignment{"D Key Assignment", "D键功能分配"};
inline constexpr TextPair DtmfDCode{"D Code", "D代码"};
inline constexpr TextPair DtmfSecondsSuffix{"s", "秒"};
inline constexpr TextPair DtmfSignalling{"DTMF Signalling", "DTMF信令"};
inline constexpr TextPair DtmfCodeSquelch{"Code Squelch", "代码静噪"};
inline constexpr TextPair DtmfSelectiveCall{"Selective Call", "选择呼叫"};
inline constexpr TextPair DtmfIntermediateCode{"Intermetiate Code", "中间代码"};
inline constexpr TextPair DtmfAutodialGroup{"DTMF Autodial Group", "DTMF自动拨号组别"};

// ---- 5-Tone -------------------------------------------------------------------
inline constexpr TextPair FiveToneStandardTab{"Standard", "标准"};
inline constexpr TextPair FiveToneSettingTab{"Setting", "设置"};
inline constexpr TextPair FiveToneStandard{"Standard", "标准"};
inline constexpr TextPair FiveTonePeriod{"Period [ms]", "音长[毫秒]"};
inline constexpr TextPair FiveToneGroupCode{"Group Code", "组呼码"};
inline constexpr TextPair FiveToneRepeatCode{"Repeat Code", "重复码"};
inline constexpr TextPair FiveToneDelay1{"Delay 1[ms]", "延迟1[毫秒]"};
inline constexpr TextPair FiveToneDelay2{"Delay 2[ms]", "延迟2[毫秒]"};
inline constexpr TextPair FiveToneDelay3{"Delay 3[ms]", "延迟3[毫秒]"};
inline constexpr TextPair FiveToneEndTime{"End Time[ms]", "结束延迟[毫秒]"};
inline constexpr TextPair FiveToneFirstDigitLength{"First Digit Length[ms]", "首位扩展长度[毫秒]"};
inline constexpr TextPair FiveToneAlertTranspond{"Alert Tone/Transpond", "提示音/自动应答"};
inline constexpr TextPair FiveToneAlertOff{"Off", "无"};
inline constexpr TextPair FiveToneAlertTone{"Alert Tone", "提示音"};
inline constexpr TextPair FiveToneTranspond{"Transpond", "自动应答"};
inline constexpr TextPair FiveToneTranspondIdCode{"Transpond-ID Code", "自动应答-ID代码"};
inline constexpr TextPair FiveToneAutoResetTimer{"Auto Reset Timer [s]", "自动复位定时器[秒]"};
inline constexpr TextPair FiveToneTxStun{"Tx Stun", "遥毙发射"};
inline constexpr TextPair FiveToneCancelTxStun{"Cancel Tx Stun", "取消遥毙发射"};
inline constexpr TextPair FiveToneRxTxStun{"Rx/Tx Stun", "遥毙接收/发射"};
inline constexpr TextPair FiveToneCancelRxTxStun{"Cancel Rx/Tx Stun", "取消遥毙接收/发射"};
inline constexpr TextPair FiveToneIdCode{"ID Code", "ID代码"};
inline constexpr TextPair FiveToneGroup{"Group", "组别"};
inline constexpr TextPair FiveToneEncode{"Encode", "编码"};
inline constexpr TextPair FiveToneEncodeGroup{"5T Encode Group", "五音编码组号"};

// ---- MSK ----------------------------------------------------------------------
inline constexpr TextPair MskIdPrefix{"ID ", "ID "};
inline constexpr TextPair MskCallListFrame{"Call List", "呼叫列表"};

} // namespace zr::Tr
