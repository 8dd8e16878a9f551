/*
 * Checks how enum fields travel to and from JSON through FieldCodec. Weather has a name table and
 * is written as a word, while Plain has none and stays a number. Input that fits neither form must
 * raise FieldError.
 */
#include "engine/reflect/NamedEnum.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/reflect/FieldCodec.h"

namespace {

enum class Weather { Clear, Rain, Snow };
enum class Plain { A, B };

// Loads and saves values as they are; enums need no references.
class NoRefs : public engine::LoadContext, public engine::SaveContext {
public:
    engine::GameObject* ResolveObject(const nlohmann::json&) override { return nullptr; }
    engine::Component* ResolveComponent(const nlohmann::json&,
                                        const std::function<bool(engine::Component*)>&,
                                        const char*) override {
        return nullptr;
    }
    // The nullptr becomes a JSON null here, not a null pointer.
    nlohmann::json EncodeObject(const engine::GameObject*) override { return nullptr; }
    nlohmann::json EncodeComponent(const engine::Component*) override { return nullptr; }
};

}  // namespace

// Stands outside the unnamed namespace because a specialization must be declared in a namespace
// that encloses engine's template. It must also come before the first use of FieldCodec<Weather>,
// which would otherwise miss these names.
template <>
struct engine::EnumNames<Weather> {
    static constexpr const char* Name = "weather";
    static constexpr EnumName<Weather> names[] = {
        {Weather::Clear, "Clear"}, {Weather::Rain, "Rain"}, {Weather::Snow, "Snow"}};
};

namespace {

using WeatherCodec = engine::FieldCodec<Weather>;
using PlainCodec = engine::FieldCodec<Plain>;

TEST(NamedEnumTest, NamedEnumsAreWordsAndNumbersStillRead) {
    NoRefs ctx;
    EXPECT_STREQ(WeatherCodec::Name, "weather");
    EXPECT_EQ(WeatherCodec::Read(nlohmann::json("Snow"), ctx), Weather::Snow);
    // Numbers follow the enumerator values: Clear is 0, so 1 reads as Rain.
    EXPECT_EQ(WeatherCodec::Read(nlohmann::json(1), ctx), Weather::Rain);
    EXPECT_EQ(WeatherCodec::Write(Weather::Rain, ctx), nlohmann::json("Rain"));
}

TEST(NamedEnumTest, AnUnknownWordIsRefusedWithTheWordsItKnows) {
    NoRefs ctx;
    try {
        WeatherCodec::Read(nlohmann::json("Fog"), ctx);
        FAIL() << "an unknown word was read";
    } catch (const engine::FieldError& e) {
        // The error has to list the accepted words in table order, joined by commas.
        EXPECT_NE(std::string(e.what()).find("Clear, Rain, Snow"), std::string::npos) << e.what();
    }
    // Weather runs from 0 to 2, so 7 matches no enumerator and is refused, not cast.
    EXPECT_THROW(WeatherCodec::Read(nlohmann::json(7), ctx), engine::FieldError);
}

TEST(NamedEnumTest, EnumsWithoutNamesStayNumbers) {
    NoRefs ctx;
    EXPECT_STREQ(PlainCodec::Name, "enum");
    EXPECT_EQ(PlainCodec::Read(nlohmann::json(1), ctx), Plain::B);
    EXPECT_EQ(PlainCodec::Write(Plain::B, ctx), nlohmann::json(1));
    // Without a name table even the enumerator's own spelling is refused.
    EXPECT_THROW(PlainCodec::Read(nlohmann::json("B"), ctx), engine::FieldError);
}

}  // namespace
