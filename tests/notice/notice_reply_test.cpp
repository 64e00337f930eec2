#include "notice/notice_reply.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "notice/notice_sizes.h"
#include "notice/reply_writer.h"

namespace quillon {
namespace {

const std::string BEGIN = PAYLOAD_BEGIN_MARKER;
const std::string END = PAYLOAD_END_MARKER;
const std::string DOCUMENT = R"({"updata":{"ver":1.5}})";

struct Decoded {
    int result;
    std::string payload;
};

Decoded Decode(const std::string& reply, std::size_t capacity = PAYLOAD_BUFFER_SIZE) {
    std::vector<std::uint8_t> payload(capacity);
    std::size_t length = capacity;
    const int result = DecodeNoticeReply(payload.data(), &length, reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size());
    return {result, result == 0 ? std::string(payload.begin(), payload.begin() + static_cast<long>(length)) : ""};
}

std::string Text(const std::string& envelope) { return NoticeBase64(envelope); }
std::string StoredText() { return Text(MakeNoticeEnvelope(DOCUMENT, false)); }

struct LocationCase {
    const char* name;
    std::string reply;
    bool accepted;

    friend void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }
};

class NoticeReplyLocationTest : public testing::TestWithParam<LocationCase> {};

TEST_P(NoticeReplyLocationTest, FindsTheMarkedText) {
    const LocationCase& c = GetParam();
    const Decoded decoded = Decode(c.reply);
    if (c.accepted) {
        ASSERT_EQ(decoded.result, 0);
        EXPECT_EQ(decoded.payload, DOCUMENT);
    } else {
        EXPECT_EQ(decoded.result, NOTICE_REPLY_REJECTED);
    }
}

std::string Page(const std::string& bodyTag, const std::string& body) {
    return "<html><head><title>t</title></head>" + bodyTag + body + "</body></html>";
}

INSTANTIATE_TEST_SUITE_P(
    Markers, NoticeReplyLocationTest,
    testing::Values(
        LocationCase{"WrittenPage", MakeNoticeReplyPage(MakeNoticeEnvelope(DOCUMENT, false)), true},
        LocationCase{"NoPageAround", BEGIN + StoredText() + END, true},
        LocationCase{"SuffixIgnored", BEGIN + StoredText() + END + "trailing <junk>", true},
        LocationCase{"BodyWithAttributesIsNoBodyTag", Page("<body class=\"x\">", BEGIN + StoredText() + END), true},
        // The end marker is looked for from the body start: one in the head does not count.
        LocationCase{"EndMarkerInHeadIgnored", "<head>" + END + "</head><body>" + BEGIN + StoredText() + END, true},
        LocationCase{"NoBeginMarkerBareText", StoredText() + END, true},
        LocationCase{"NoBeginMarkerInPage", Page("<body>", StoredText() + END), false},
        LocationCase{"BeginMarkerBeforeBodyTag", "<html>" + BEGIN + "<body>" + StoredText() + END, false},
        LocationCase{"NoEndMarker", Page("<body>", BEGIN + StoredText()), false},
        LocationCase{"EndBeforeBegin", Page("<body>", END + BEGIN + StoredText()), false},
        LocationCase{"MarkersAdjacent", BEGIN + END, false},
        LocationCase{"MarkerCaseMatters", BEGIN + StoredText() + "jto6oxsw", false},
        LocationCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoticeReplyLocation, EndMarkerIsLookedForUpToOffset2097143) {
    // Line breaks are allowed anywhere in the text, so they pad it to the offset wanted.
    const auto withEndMarkerAt = [](std::size_t offset) {
        const std::string text = StoredText();
        return BEGIN + text + std::string(offset - BEGIN.size() - text.size(), '\n') + END;
    };
    EXPECT_EQ(Decode(withEndMarkerAt(2097143)).result, 0);
    EXPECT_EQ(Decode(withEndMarkerAt(2097144)).result, NOTICE_REPLY_REJECTED);
}

TEST(NoticeReplyLocation, TextBrokenByCrLfAndTrailingSpacesDecodesTheSame) {
    std::string text = StoredText();
    std::string crlf;
    for (const char ch : text) crlf += ch == '\n' ? std::string("  \r\n") : std::string(1, ch);
    const Decoded decoded = Decode(BEGIN + crlf + "   " + END);
    ASSERT_EQ(decoded.result, 0);
    EXPECT_EQ(decoded.payload, DOCUMENT);
}

std::string Deflated(const std::string& bytes) {
    uLongf length = compressBound(bytes.size());
    std::string stream(length, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(stream.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()), Z_OK);
    stream.resize(length);
    return stream;
}

struct EnvelopeCase {
    const char* name;
    std::string envelope;
    bool accepted;
    std::string payload;  // when accepted

    friend void PrintTo(const EnvelopeCase& c, std::ostream* os) { *os << c.name; }
};

class NoticeEnvelopeTest : public testing::TestWithParam<EnvelopeCase> {};

TEST_P(NoticeEnvelopeTest, AcceptsOnlyAnIntactPayload) {
    const EnvelopeCase& c = GetParam();
    const Decoded decoded = Decode(BEGIN + Text(c.envelope) + END);
    if (c.accepted) {
        ASSERT_EQ(decoded.result, 0);
        EXPECT_EQ(decoded.payload.size(), c.payload.size());
        EXPECT_TRUE(decoded.payload == c.payload);
    } else {
        EXPECT_EQ(decoded.result, NOTICE_REPLY_REJECTED);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Envelopes, NoticeEnvelopeTest,
    testing::Values(
        EnvelopeCase{"EmptyPayload", MakeNoticeEnvelope(0, 0, ""), true, ""},
        EnvelopeCase{"ShorterThanHeader", std::string(7, '\0'), false, ""},
        EnvelopeCase{"Stored", MakeNoticeEnvelope(DOCUMENT, false), true, DOCUMENT},
        EnvelopeCase{"Zlib", MakeNoticeEnvelope(DOCUMENT, true), true, DOCUMENT},
        EnvelopeCase{"ChecksumOfTheStream", MakeNoticeEnvelope(1, NoticeCrc32(Deflated(DOCUMENT)), Deflated(DOCUMENT)), false, ""},
        EnvelopeCase{"WrongChecksum", MakeNoticeEnvelope(0, NoticeCrc32(DOCUMENT) ^ 1, DOCUMENT), false, ""},
        EnvelopeCase{"EmptyPayloadNonzeroChecksum", MakeNoticeEnvelope(0, 1, ""), false, ""},
        // Only bit 0 selects zlib.
        EnvelopeCase{"Flags2IsStored", MakeNoticeEnvelope(2, NoticeCrc32(DOCUMENT), DOCUMENT), true, DOCUMENT},
        EnvelopeCase{"Flags3IsZlib", MakeNoticeEnvelope(3, NoticeCrc32(DOCUMENT), Deflated(DOCUMENT)), true, DOCUMENT},
        EnvelopeCase{"HighFlagsStored", MakeNoticeEnvelope(0xFFFFFFFE, NoticeCrc32(DOCUMENT), DOCUMENT), true, DOCUMENT},
        EnvelopeCase{"DamagedStream", MakeNoticeEnvelope(1, NoticeCrc32(DOCUMENT), Deflated(DOCUMENT).substr(0, 10)), false, ""},
        EnvelopeCase{"StoredDataFlaggedZlib", MakeNoticeEnvelope(1, NoticeCrc32(DOCUMENT), DOCUMENT), false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoticeEnvelope, PayloadOfExactlyTheBufferSizeFitsOneMoreByteDoesNot) {
    const std::string full(PAYLOAD_BUFFER_SIZE, 'x');
    const std::string oneOver(PAYLOAD_BUFFER_SIZE + 1, 'x');
    for (const bool zlib : {false, true}) {
        const Decoded decoded = Decode(BEGIN + Text(MakeNoticeEnvelope(full, zlib)) + END);
        EXPECT_EQ(decoded.result, 0) << "zlib " << zlib;
        EXPECT_TRUE(decoded.payload == full) << "zlib " << zlib;
        EXPECT_EQ(Decode(BEGIN + Text(MakeNoticeEnvelope(oneOver, zlib)) + END).result, NOTICE_REPLY_REJECTED) << "zlib " << zlib;
    }
}

TEST(NoticeEnvelope, TheCapacityPassedInIsTheLimit) {
    const std::string reply = BEGIN + Text(MakeNoticeEnvelope(DOCUMENT, false)) + END;
    EXPECT_EQ(Decode(reply, DOCUMENT.size()).result, 0);
    EXPECT_EQ(Decode(reply, DOCUMENT.size() - 1).result, NOTICE_REPLY_REJECTED);
    const std::string zlibReply = BEGIN + Text(MakeNoticeEnvelope(DOCUMENT, true)) + END;
    EXPECT_EQ(Decode(zlibReply, DOCUMENT.size()).result, 0);
    EXPECT_EQ(Decode(zlibReply, DOCUMENT.size() - 1).result, NOTICE_REPLY_REJECTED);
}

TEST(NoticeEnvelope, ChecksumIsTheStandardCrc32) {
    // The IEEE 802.3 check value, independent of how the writer computes it.
    const std::string check = "123456789";
    const std::string reply = BEGIN + Text(MakeNoticeEnvelope(0, 0xCBF43926, check)) + END;
    const Decoded decoded = Decode(reply);
    ASSERT_EQ(decoded.result, 0);
    EXPECT_EQ(decoded.payload, check);
}

}  // namespace
}  // namespace quillon
