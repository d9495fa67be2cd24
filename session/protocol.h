#pragma once
// The session's vocabulary in one place: message codes, real-time kinds,
// search kinds and tag names. No other file spells a code number or a tag.

#include <cstdint>
#include <string_view>

namespace yul {

namespace gbn {
inline constexpr std::int32_t kLocal = 0;          // local packets, never sent
inline constexpr std::int32_t kLogin = 1;          // opening packet and its reply
inline constexpr std::int32_t kServerEvent = 999;  // EVT MINUTE, DT, SVRTIME
inline constexpr std::int32_t kRealTime = 2002;    // RES JIF/JISU/CPRC/HOGA/JHO/UHO/YK
inline constexpr std::int32_t kReplayData = 3001;
inline constexpr std::int32_t kStockMaster = 3002;
inline constexpr std::int32_t kStockSnapshot = 3003;  // request: stock selected
inline constexpr std::int32_t kScanRising = 3004;
inline constexpr std::int32_t kScanBox = 3005;
inline constexpr std::int32_t kScanNews = 3006;
inline constexpr std::int32_t kScanCurrent = 3007;  // the default scan
inline constexpr std::int32_t kResult3008 = 3008;
inline constexpr std::int32_t kGroupUpdate = 3009;
inline constexpr std::int32_t kAlarmUpdate = 3010;
inline constexpr std::int32_t kChartData = 3011;
inline constexpr std::int32_t kBusinessDates = 3012;
inline constexpr std::int32_t kMemo = 3013;
inline constexpr std::int32_t kScanRequest = 3014;  // request; reply: end of a scan answer
inline constexpr std::int32_t kScanEnd = 3014;
inline constexpr std::int32_t kMinuteHistory = 3015;
inline constexpr std::int32_t kScanPastTime = 3016;
inline constexpr std::int32_t kReplayMaster = 3018;
inline constexpr std::int32_t kResult3020 = 3020;
inline constexpr std::int32_t kGroupList = 3023;
inline constexpr std::int32_t kYulYmdUpdate = 3024;
}  // namespace gbn

// The search kind is the IDX of a scan request and the code of its results.
namespace search_kind {
inline constexpr std::int32_t kRising = gbn::kScanRising;
inline constexpr std::int32_t kBox = gbn::kScanBox;
inline constexpr std::int32_t kNews = gbn::kScanNews;
inline constexpr std::int32_t kCurrent = gbn::kScanCurrent;
inline constexpr std::int32_t kPastTime = gbn::kScanPastTime;
inline constexpr std::int32_t kDefault = kCurrent;
constexpr bool IsSearchKind(std::int32_t kind) {
  return kind == kRising || kind == kBox || kind == kNews || kind == kCurrent || kind == kPastTime;
}
}  // namespace search_kind

// RES kinds of the real-time message; compared exactly (case-sensitive).
namespace res {
inline constexpr std::u16string_view JIF = u"JIF";
inline constexpr std::u16string_view JISU = u"JISU";
inline constexpr std::u16string_view CPRC = u"CPRC";
inline constexpr std::u16string_view HOGA = u"HOGA";
inline constexpr std::u16string_view JHO = u"JHO";
inline constexpr std::u16string_view UHO = u"UHO";
inline constexpr std::u16string_view YK = u"YK";
}  // namespace res

inline constexpr std::int32_t kProtocolVersion = 2;
inline constexpr std::u16string_view kLoginAccepted = u"OK";  // any letter case
inline constexpr std::u16string_view kEventMinute = u"MINUTE";
inline constexpr std::u16string_view kMemoSeparator = u"$@$";
inline constexpr std::u16string_view kUnknownCodeMark = u"이건머야";

// Chart periods (TM) and the chart ids of a 3011 request.
namespace period {
inline constexpr std::u16string_view kMonth = u"M";
inline constexpr std::u16string_view kWeek = u"J";
inline constexpr std::u16string_view kDay = u"D";
inline constexpr std::u16string_view kMin1 = u"m1";
inline constexpr std::u16string_view kMin3 = u"m3";
inline constexpr std::u16string_view kMin5 = u"m5";
inline constexpr std::u16string_view kMin10 = u"m10";
inline constexpr std::u16string_view kMin30 = u"m30";
inline constexpr std::u16string_view kMin60 = u"m60";
}  // namespace period
inline constexpr std::int32_t kLongChartCount = 1200;  // CNT for "D" and "m1"
inline constexpr std::int32_t kShortChartCount = 400;

// Replay request values.
inline constexpr std::u16string_view kReplayTypeDay = u"TOT";
inline constexpr std::u16string_view kReplayTypeBook = u"HOGA";
inline constexpr std::u16string_view kReplayUnzipped = u"NO";
inline constexpr std::u16string_view kReplaySummaryTime = u"0";          // HTIME of the summary request
inline constexpr std::u16string_view kReplayFirstChunkTime = u"080000";  // HTIME of the day's first chunk
inline constexpr std::u16string_view kReplaySummarySource = u"1";        // SOC of the summary request
// The management server's page that serves a day's first recorded chunk.
inline constexpr std::string_view kReplayDataPage = "kj2_hoga_data.aspx";

// Local packet kinds (CFG of a code 0 packet).
inline constexpr std::int32_t kCfgLogin = 1;
inline constexpr std::int32_t kCfgAddresses = 2;

// Tag names.
namespace tag {
#define YUL_TAG(name) inline constexpr std::u16string_view name = u## #name
YUL_TAG(GBN);
YUL_TAG(PKT);
YUL_TAG(RES);
YUL_TAG(ID);
YUL_TAG(VER);
YUL_TAG(P_SHCODES);
YUL_TAG(IDX);
YUL_TAG(MARKET);
YUL_TAG(CHK);
YUL_TAG(HTIME);
YUL_TAG(SHCODE);
YUL_TAG(P_SHOCODE);
YUL_TAG(SOC);
YUL_TAG(YUL);
YUL_TAG(STKCD);
YUL_TAG(TM);
YUL_TAG(CHART_ID);
YUL_TAG(CNT);
YUL_TAG(YMD);
YUL_TAG(TYPE);
YUL_TAG(IX);
YUL_TAG(ZIP);
YUL_TAG(RTN);
YUL_TAG(DT);
YUL_TAG(JIF);
YUL_TAG(MYS);
YUL_TAG(ALM);
YUL_TAG(JONGA);
YUL_TAG(MEMO);
YUL_TAG(EVT);
YUL_TAG(SVRTIME);
YUL_TAG(DATA);
YUL_TAG(CDATA);
YUL_TAG(BTOT);
YUL_TAG(STOT);
YUL_TAG(UPCODE);
YUL_TAG(HNAME);
YUL_TAG(ETFGUBUN);
YUL_TAG(ET_SJKRATE);
YUL_TAG(KPRC);
YUL_TAG(UPLMTPRICE);
YUL_TAG(DNLMTPRICE);
YUL_TAG(PER);
YUL_TAG(PBR);
YUL_TAG(ROE);
YUL_TAG(JNILVOL);
YUL_TAG(CPKT);
YUL_TAG(HMAP);
YUL_TAG(HPKT);
YUL_TAG(CMAP);
YUL_TAG(PRC);
YUL_TAG(YUL_YMD);
YUL_TAG(REGDT);
YUL_TAG(ST_YMD);
YUL_TAG(ED_YMD);
YUL_TAG(DAY50);
YUL_TAG(SEQ);
YUL_TAG(SRT);
YUL_TAG(GRP);
YUL_TAG(SHCODES);
YUL_TAG(DT1);
YUL_TAG(PRC1);
YUL_TAG(END);
YUL_TAG(ERR);
YUL_TAG(CFG);
YUL_TAG(TXT);
YUL_TAG(WIDTH);
YUL_TAG(ALIGN);
YUL_TAG(FIXED);
YUL_TAG(IORDER);
YUL_TAG(IP);
YUL_TAG(PORT);
YUL_TAG(WEB);
YUL_TAG(MEMBER);
#undef YUL_TAG
}  // namespace tag

}  // namespace yul
