/*
 * Checks how JSON scene and template files become trees of game objects, and how broken files are
 * refused. A test writes its files, builds the scene through the fixture, then looks at the
 * dormant objects or at the text of the load error. Two shared witnesses back this up: the call
 * log, which shows whether component code has run, and the live object count, which shows whether
 * a failed build left anything behind. Files have to be written before the build that reads them,
 * and templates cached before the count is taken. Built roots are either awakened or deleted as
 * dormant objects. The malformed scenes run through one parameterized test, fed from a table of
 * names and expected message parts.
 */
#include "engine/scene/SceneLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "engine/object/World.h"
#include "engine/scene/SceneLoadError.h"
#include "engine/scene/TemplateLibrary.h"
#include "support/CoreFixture.h"
#include "support/TestComponents.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::SceneLoader;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The recorder's label shows up in the call log, so a copy that awakens is seen as "stop.Awake".
// The child "Sign" lets a test tell that a copy took over the children and not just the root.
constexpr const char* kStopTemplate = R"({"name": "StopRoot",
  "components": [{"type": "TestRecorder", "fields": {"label": "stop"}}],
  "children": [{"name": "Sign"}]})";

// A family of buttons: the level of detail a UI template has.
constexpr const char* kButtonTemplate = R"({"name": "Button",
  "components": [{"type": "TestFieldBag", "fields": {"title": "plain", "count": 1,
                                                    "target": {"object": "Label"}}},
                 {"type": "TestRecorder", "fields": {"label": "button"}}],
  "children": [
    {"name": "Label", "components": [{"type": "TestFieldBag", "fields": {"title": "OK"}}],
     "children": [{"name": "Icon", "active": false,
                   "components": [{"type": "TestRecorder", "fields": {"label": "icon"}},
                                  {"type": "TestRecorder", "fields": {"label": "icon2"}}]}]},
    {"name": "Shadow"}]})";

// Objects "Level1/Level2/..." each the only child of the one before; the
// deepest one is a copy of `tpl` when given.
std::string ChainObject(int depth, const std::string& tpl = "") {
    // Two strings grow side by side: `open` runs from the outermost object inwards, `close` from
    // the innermost outwards. Depth 2 gives {"name": "Level1", "children": [{"name": "Level2"}]}.
    // The depth must be at least 1, since 0 yields no object at all.
    std::string open, close;
    for (int k = 1; k <= depth; ++k) {
        // From the second level on, an object first opens its parent's "children" list. The
        // explicit std::string makes the + a string concatenation, since two literals can't be
        // added.
        open += (k > 1 ? ", \"children\": [" : "") + std::string("{\"name\": \"Level") +
                std::to_string(k) + "\"";
        // The first "}" ends the deepest object. Each later "]}" ends a children list and the
        // parent that holds it, so appending in loop order gives the right nesting.
        close += k > 1 ? "]}" : "}";
    }
    // At this point the deepest object is still open, so the key lands in that one and its
    // ancestors stay plain.
    if (!tpl.empty()) open += ", \"template\": \"" + tpl + "\"";
    return open + close;
}
// A scene file wants its roots in an "objects" list, while a template file is one bare object.
// Templates are therefore written from ChainObject and scenes from this wrapper.
std::string Chain(int depth, const std::string& tpl = "") {
    return R"({"objects": [)" + ChainObject(depth, tpl) + "]}";
}

// Adds building and error capture to the core fixture. Both helpers go through the same world and
// template cache, so templates loaded by one build are still there for the next within a test.
class SceneLoaderTest : public CoreFixture {
protected:
    // Gives the path under which a scene is read. The malformed cases also expect this exact text
    // in the error message.
    std::filesystem::path ScenePath(const std::string& name) {
        return root() / "scenes" / (name + ".json");
    }
    // Reads and builds a scene file dormant, the way a scene load does.
    std::vector<GameObject*> Build(const std::string& name) {
        // The loader lives only for this call; the roots it returns stay in the world. A caller
        // has to awaken them or hand them to DeleteDormant.
        SceneLoader loader(eng().world(), eng().templates());
        std::string file = ScenePath(name).string();
        // The path is passed twice: once to read the file, and once to BuildScene along with the
        // parsed content, which by then no longer tells where it came from.
        return loader.BuildScene(SceneLoader::ReadJsonFile(file), file);
    }
    // The load error of a scene, or nothing when it builds.
    std::optional<std::string> BuildError(const std::string& name) {
        // Reading, building and deleting all sit inside the try, so syntax errors and build errors
        // come out the same way. Another kind of exception is not caught here and fails the test.
        try {
            // A scene that builds against expectation is deleted again at once, so its objects
            // don't linger after the call. The result is then nullopt, which callers treat as "no
            // error".
            for (GameObject* r : Build(name)) eng().world().DeleteDormant(*r);
        } catch (const engine::SceneLoadError& e) {
            return std::string(e.what());
        }
        return std::nullopt;
    }
};

// One scene covers the field kinds together, with references pointing both ways. Root refers to
// "Other", which comes later in the file, so references can't be settled while the objects are
// still being read one by one.
TEST_F(SceneLoaderTest, ReadsEveryKindOfValue) {
    WriteTemplate("Stop", kStopTemplate);
    // Paths in a scene begin with the name of a root object, as in "Root/Child". The "comment"
    // keys must be accepted on the scene and on a component without being taken for unknown keys,
    // which are errors elsewhere.
    WriteScene("Good", R"(// comments are allowed
    {"comment": "top", "objects": [
      {"name": "Root", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
       "scale": [2, 2, 2],
       "components": [{"type": "TestFieldBag", "comment": "all kinds", "fields": {
          "flag": true, "count": 4, "speed": 2.5, "title": "bus", "mode": 2, "offset": [1, 0, -1],
          "turn": [0, 90, 0], "target": {"object": "Root/Child"},
          "recorder": {"object": "Other", "component": "TestRecorder"}, "numbers": [1, 2, 3],
          "stops": [{"object": "Other"}, null, {"template": "Stop"}], "level": 5}}],
       "children": [{"name": "Child", "active": false}]},
      {"name": "Other", "components": [{"type": "TestRecorder", "fields": {"label": "other"}}]},
      {"name": "FromTemplate", "template": "Stop", "position": [0, 0, 5]}
    ]})");
    std::vector<GameObject*> roots = Build("Good");
    ASSERT_EQ(roots.size(), 3u);
    // Built dormant: nothing has run yet.
    for (GameObject* r : roots) EXPECT_TRUE(r->IsDormant()) << r->name;
    EXPECT_THAT(CallLog(), IsEmpty());
    // Awakening is a separate step that takes all roots together, after the log was seen to be
    // empty. That way the entries checked next can come only from here.
    eng().world().Awaken(roots, engine::ObjectSpace::Scene);
    // Exact match, in root order: Root has no recorder, "Other" logs first, then the copy of Stop.
    // A second "stop.Awake" would mean that the cached template had come alive along with its
    // copy.
    EXPECT_THAT(CallsOf({"Awake"}), ElementsAre("other.Awake", "stop.Awake"));

    GameObject* rootObj = roots[0];
    EXPECT_EQ(rootObj->tag, "Player");
    EXPECT_EQ(rootObj->layer, 3);
    EXPECT_EQ(rootObj->transform().localPosition(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(rootObj->transform().localScale(), engine::Vector3(2, 2, 2));
    // Rotations are compared by the angle between them, not by components. The conversion from
    // Euler angles rounds, and a quaternion and its negation stand for the same rotation.
    EXPECT_LT(engine::Quaternion::Angle(rootObj->transform().localRotation(),
                                        engine::Quaternion::Euler(0, 90, 0)),
              1e-3f);
    GameObject* child = rootObj->transform().Find("Child");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->activeSelf());

    auto* bag = rootObj->GetComponent<TestFieldBag>();
    ASSERT_NE(bag, nullptr);
    EXPECT_TRUE(bag->flag);
    EXPECT_EQ(bag->count, 4);
    EXPECT_FLOAT_EQ(bag->speed, 2.5f);
    EXPECT_EQ(bag->title, "bus");
    // The file gives the enum as its number: 2 has to arrive as TestMode::Fast.
    EXPECT_EQ(bag->mode, TestMode::Fast);
    EXPECT_EQ(bag->offset, engine::Vector3(1, 0, -1));
    EXPECT_LT(engine::Quaternion::Angle(bag->turn, engine::Quaternion::Euler(0, 90, 0)), 1e-3f);
    EXPECT_EQ(bag->target.Get(), child);
    EXPECT_EQ(bag->recorder.Get(), roots[1]->GetComponent<TestRecorder>());
    EXPECT_THAT(bag->numbers, ElementsAre(1, 2, 3));
    // An assert, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(bag->stops.size(), 3u);
    EXPECT_EQ(bag->stops[0].Get(), roots[1]);
    // A null in a list keeps its place as an unset reference. Dropping it would shrink the list to
    // two and move the template reference from index 2 to 1.
    EXPECT_FALSE(bag->stops[1].WasSet());
    // A field that names a template refers to the cached template object itself. An object with a
    // "template" key is a copy instead, which the last check of this test confirms by address.
    EXPECT_EQ(bag->stops[2].Get(), &eng().templates().Get("Stop"));
    EXPECT_EQ(bag->level(), 5);
    // Reading the value back is not enough here: it must also have been set just once, so a build
    // that applied the field twice would fail.
    EXPECT_EQ(bag->levelSets, 1);

    GameObject* copy = roots[2];
    // The name in the scene wins over "StopRoot" from the template, while the child and the
    // recorder's label come from the template.
    EXPECT_EQ(copy->name, "FromTemplate");
    EXPECT_EQ(copy->transform().localPosition(), engine::Vector3(0, 0, 5));
    EXPECT_NE(copy->transform().Find("Sign"), nullptr);
    EXPECT_EQ(copy->GetComponent<TestRecorder>()->label, "stop");
    EXPECT_NE(copy, &eng().templates().Get("Stop"));
}

// In a template file, paths start below the root and leave its name out: "Body/Door", not
// "Bus/Body/Door". The root itself is written as ".". A template therefore doesn't depend on the
// name that a copy is given.
TEST_F(SceneLoaderTest, TemplateFilesAddressObjectsFromTheirOwnRoot) {
    WriteTemplate("vehicles/Bus", R"({"name": "Bus", "components": [{"type": "TestFieldBag",
      "fields": {"target": {"object": "Body/Door"}, "stops": [{"object": "."}, {"object": "Body"}],
                 "recorder": {"object": "Body", "component": "TestRecorder"}}}],
      "children": [{"name": "Body", "components": [{"type": "TestRecorder"}],
                    "children": [{"name": "Door"}]}]})");
    eng();
    GameObject& bus = eng().templates().Get("vehicles/Bus");
    EXPECT_TRUE(bus.IsDormant());
    EXPECT_TRUE(eng().templates().IsLoaded("vehicles/Bus"));
    // Comparing addresses, not contents, shows that the second Get returns the cached object. A
    // fresh read would give an equal but different one.
    EXPECT_EQ(&eng().templates().Get("vehicles/Bus"), &bus);  // read once
    auto* bag = bus.GetComponent<TestFieldBag>();
    EXPECT_EQ(bag->target.Get(), bus.transform().Find("Body/Door"));
    ASSERT_EQ(bag->stops.size(), 2u);
    EXPECT_EQ(bag->stops[0].Get(), &bus);
    EXPECT_EQ(bag->stops[1].Get(), bus.transform().Find("Body"));
    EXPECT_EQ(bag->recorder.Get(), bus.transform().Find("Body")->GetComponent<TestRecorder>());
    EXPECT_THAT(CallLog(), IsEmpty());
}

// The root of a template file may itself be a copy. Two trees with a "stop" recorder exist after
// the load, the base and the one built on it, and neither may run any component code.
TEST_F(SceneLoaderTest, TemplateBuiltOnAnotherTemplateStaysDormant) {
    WriteTemplate("Stop", kStopTemplate);
    WriteTemplate("BigStop", R"({"name": "Big", "template": "Stop", "scale": [3, 3, 3]})");
    eng();
    GameObject& big = eng().templates().Get("BigStop");
    EXPECT_TRUE(big.IsDormant());
    EXPECT_EQ(big.name, "Big");
    EXPECT_NE(big.transform().Find("Sign"), nullptr);
    // Dormancy has to hold for the copied children as well, not just for the root that Get
    // returns.
    EXPECT_TRUE(big.transform().Find("Sign")->IsDormant());
    EXPECT_THAT(CallLog(), IsEmpty());
}

// Pins the limit from the allowed side; the nesting cases in the malformed table pin it from the
// other. The depth that counts is the one in the finished tree, so the levels inside a template
// add to those of the scene.
TEST_F(SceneLoaderTest, ObjectsNestRightUpToTheLimit) {
    WriteTemplate("Tall", ChainObject(10));
    // The copy's deepest object lands exactly on the last level allowed.
    WriteScene("Deepest", R"({"objects": [)" + ChainObject(SceneLoader::kMaxDepth) + ", " +
                              ChainObject(SceneLoader::kMaxDepth - 9, "Tall") + "]}");
    // Second root: the chain is kMaxDepth - 9 long and its last object is the root of a ten-level
    // copy. With a limit of 64 that is level 55, and the copy fills levels 55 to 64.
    std::vector<GameObject*> roots = Build("Deepest");
    ASSERT_EQ(roots.size(), 2u);
    // Follows the first child only, which gives the full height because each object in these
    // chains has at most one child. Counting starts at 1 for the root itself.
    auto height = [](GameObject* o) {
        int levels = 1;
        while (o->transform().childCount() > 0) {
            o = o->transform().GetChild(0);
            ++levels;
        }
        return levels;
    };
    EXPECT_EQ(height(roots[0]), SceneLoader::kMaxDepth);
    EXPECT_EQ(height(roots[1]), SceneLoader::kMaxDepth);
    // These roots were never awakened, so they are removed as dormant objects.
    eng().world().DeleteDormant(roots);
}

// An override edits what the copy already has, while "components" and "children" beside "template"
// add to it. The root's position stands beside "template" too, but Label's sits inside the
// override. References in the override follow the paths of the file that contains it, hence
// "Go/Label/Icon" in this scene.
TEST_F(SceneLoaderTest, AnOverrideChangesTheCopyByNameAtAnyDepth) {
    // The template's Icon carries two recorders on purpose, so that the override has to pick one
    // by index. "TestRecorder[1]" counts from zero and means the one labelled "icon2".
    WriteTemplate("ui/Button", kButtonTemplate);
    WriteScene("Menu", R"({"objects": [
      {"name": "Target"},
      {"name": "Go", "template": "ui/Button", "position": [1, 2, 3],
       "override": {
         "components": {"TestFieldBag": {"title": "GO", "recorder": {"object": "Go/Label/Icon",
                                                                    "component": "TestRecorder"}},
                        "TestRecorder": {"enabled": false}},
         "children": {
           "Label": {"position": [0, 5, 0],
                     "components": {"TestFieldBag": {"title": "Go!", "target": {"object": "Target"}}},
                     "children": {"Icon": {"active": true, "tag": "Badge",
                                           "components": {"TestRecorder[1]": {"label": "star"}},
                                           "addChildren": [{"name": "Glow"}],
                                           "addComponents": [{"type": "TestFieldBag",
                                                              "fields": {"count": 9}}]}}}}},
       "components": [{"type": "TestFieldBag", "fields": {"count": 2}}],
       "children": [{"name": "Extra"}]},
      {"name": "Plain", "template": "ui/Button"}]})");
    std::vector<GameObject*> roots = Build("Menu");
    ASSERT_EQ(roots.size(), 3u);
    GameObject* go = roots[1];
    GameObject* label = go->transform().Find("Label");
    GameObject* icon = go->transform().Find("Label/Icon");
    ASSERT_NE(icon, nullptr);

    // The template's component comes first and the added one after it; the indexes below rely on
    // that order.
    auto bags = go->GetComponents<TestFieldBag>();
    ASSERT_EQ(bags.size(), 2u);  // the template's and the added one
    EXPECT_EQ(bags[0]->title, "GO");
    EXPECT_EQ(bags[0]->count, 1);             // not overridden: the template's
    EXPECT_EQ(bags[0]->target.Get(), label);  // inside the copy: the copy's own
    // A reference by type name takes the first matching component when there are several. An
    // override key is stricter: a bare "TestRecorder" for Icon is an error in the malformed cases.
    EXPECT_EQ(bags[0]->recorder.Get(), icon->GetComponents<TestRecorder>()[0]);
    EXPECT_EQ(bags[1]->count, 2);
    EXPECT_FALSE(go->GetComponent<TestRecorder>()->enabled());
    EXPECT_EQ(go->transform().localPosition(), engine::Vector3(1, 2, 3));
    EXPECT_NE(go->transform().Find("Extra"), nullptr);

    EXPECT_EQ(label->GetComponent<TestFieldBag>()->title, "Go!");
    // An overridden reference may leave the copy and point at another root of the scene, unlike
    // the template's own references, which stay within each copy.
    EXPECT_EQ(label->GetComponent<TestFieldBag>()->target.Get(), roots[0]);
    EXPECT_EQ(label->transform().localPosition(), engine::Vector3(0, 5, 0));
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_EQ(icon->tag, "Badge");
    auto recorders = icon->GetComponents<TestRecorder>();
    ASSERT_EQ(recorders.size(), 2u);
    // The recorder that the index did not name keeps the template's label.
    EXPECT_EQ(recorders[0]->label, "icon");
    EXPECT_EQ(recorders[1]->label, "star");
    EXPECT_EQ(icon->GetComponent<TestFieldBag>()->count, 9);
    EXPECT_NE(icon->transform().Find("Glow"), nullptr);

    // The template and its other copies keep what the template says.
    GameObject& tpl = eng().templates().Get("ui/Button");
    // Had the override been applied to the cached template before copying, "GO" would show up here
    // and in later copies.
    EXPECT_EQ(tpl.GetComponent<TestFieldBag>()->title, "plain");
    EXPECT_FALSE(tpl.transform().Find("Label/Icon")->activeSelf());
    GameObject* plain = roots[2];
    EXPECT_EQ(plain->GetComponent<TestFieldBag>()->title, "plain");
    EXPECT_EQ(plain->transform().Find("Label")->GetComponent<TestFieldBag>()->title, "OK");
    EXPECT_TRUE(plain->GetComponent<TestRecorder>()->enabled());
    EXPECT_THAT(CallLog(), IsEmpty());
    eng().world().DeleteDormant(roots);
}

// Three template layers and then the scene. A later layer can override what an earlier one brought
// in: Level7 reaches Icon from the button and Rim from the red button, without repeating what lies
// between.
TEST_F(SceneLoaderTest, TemplatesBuildOnTemplatesWithOverrides) {
    WriteTemplate("ui/Button", kButtonTemplate);
    // A family template on the button, and a level template on the family.
    WriteTemplate("ui/RedButton", R"({"name": "RedButton", "template": "ui/Button",
      "override": {"components": {"TestFieldBag": {"title": "red", "stops": [{"object": "Shadow"}]}},
                   "children": {"Label": {"components": {"TestFieldBag": {"title": "STOP"}}}}},
      "children": [{"name": "Rim"}]})");
    WriteTemplate("levels/Level7Button", R"({"name": "Level7", "template": "ui/RedButton",
      "override": {"children": {"Label": {"children": {"Icon": {"active": true}}},
                                "Rim": {"scale": [2, 2, 2]}}}})");
    WriteScene("Level", R"({"objects": [{"name": "B", "template": "levels/Level7Button"}]})");
    std::vector<GameObject*> roots = Build("Level");
    ASSERT_EQ(roots.size(), 1u);
    GameObject* b = roots[0];
    auto* bag = b->GetComponent<TestFieldBag>();
    // Level7 says nothing about this title, so the value from the red button has to pass through
    // it unchanged.
    EXPECT_EQ(bag->title, "red");
    ASSERT_EQ(bag->stops.size(), 1u);
    EXPECT_EQ(bag->stops[0].Get(), b->transform().Find("Shadow"));  // the copy's, three copies on
    EXPECT_EQ(b->transform().Find("Label")->GetComponent<TestFieldBag>()->title, "STOP");
    EXPECT_TRUE(b->transform().Find("Label/Icon")->activeSelf());
    EXPECT_EQ(b->transform().Find("Rim")->transform().localScale(), engine::Vector3(2, 2, 2));
    // Each layer is cached as it stands.
    EXPECT_FALSE(
        eng().templates().Get("ui/RedButton").transform().Find("Label/Icon")->activeSelf());
    EXPECT_EQ(eng().templates().Get("ui/Button").GetComponent<TestFieldBag>()->title, "plain");
    eng().world().DeleteDormant(roots);
}

// One broken scene and the text its error has to contain. The pointers own nothing, so whatever
// they point to must outlive the tests.
struct BadCase {
    // Serves as the key into the scene map and as the suffix of the test's name. It must be
    // unique, and googletest accepts only letters, digits and underscores in it.
    const char* name;
    // When this holds no text, Filled looks the scene up by name; otherwise it is used as it
    // stands.
    const char* scene;
    std::vector<const char*> mentions;  // besides the file name
};

// Joins the fixture's helpers with the table row, which a test gets from GetParam().
class SceneLoaderMalformed : public SceneLoaderTest,
                             public ::testing::WithParamInterface<BadCase> {};

// Root holds a healthy part (a recorder, a child) so that a failure has
// something to undo; the broken piece sits on Root/Kid.
std::string WithKid(const std::string& kid) {
    return R"({"objects": [{"name": "Root", "components": [{"type": "TestRecorder",
      "fields": {"label": "root"}}], "children": [{"name": "Fine"}, )" +
           kid + "]}]}";
}

// Each row must fail with a message that names the file and all the given parts, and must leave
// the object count and the call log as they were.
TEST_P(SceneLoaderMalformed, FailsWithOneMessageAndLeavesNothingBehind) {
    const BadCase c = GetParam();
    WriteTemplate("Stop", kStopTemplate);
    WriteTemplate("Broken", R"({"name": "B", "components": [{"type": "TestFieldBag",
      "fields": {"count": "many"}}]})");
    WriteTemplate("Button", kButtonTemplate);
    // Ten levels tall.
    WriteTemplate("Tall", ChainObject(10));
    // "Broken" is not loaded beforehand, as its own load fails. The case that uses it checks that
    // nothing remains of the template or of the scene around it.
    WriteScene("Bad", c.scene);
    // Cached templates are not part of the scene.
    for (const char* name : {"Stop", "Button", "Tall"}) eng().templates().Get(name);
    // Taken after the good templates are cached. Otherwise the first case to use one would create
    // it during the build, and the cached objects would look like leftovers.
    const size_t before = engine::Object::LiveCount();
    std::optional<std::string> error = BuildError("Bad");
    // An assert, because the checks below dereference the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(error.has_value()) << "the scene loaded";
    EXPECT_THAT(*error, HasSubstr(ScenePath("Bad").string()));
    for (const char* m : c.mentions) EXPECT_THAT(*error, HasSubstr(m));
    EXPECT_EQ(engine::Object::LiveCount(), before);
    EXPECT_THAT(CallLog(), IsEmpty());
}

// Takes the inside of the "fields" object without its braces, such as "count": 2.5, and puts it on
// a TestFieldBag at Root/Kid.
std::string Bag(const std::string& fields) {
    return WithKid(R"({"name": "Kid", "components": [{"type": "TestFieldBag", "fields": {)" +
                   fields + "}}]}");
}

// Item numbers in messages count from zero: [1, "x"] fails at "item 1". An object whose name
// hasn't been read yet goes by its index, so a bad "tag" placed before "name" is reported at
// 'Root/#1'. Quotes inside the expected parts matter: 'Root/Kid' in single quotes matches the
// complete path, and not a longer one such as 'Root/Kid/Label'.
const BadCase kBadCases[] = {
    {"UnknownType", "", {"'Root/Kid'", "'NoSuchType'"}},
    {"AbstractType", "", {"'Root/Kid'", "'TestAbstract'", "abstract"}},
    {"UnknownField", "", {"'Root/Kid'", "'TestFieldBag'", "'nope'", "no such field"}},
    {"WrongInt", "", {"'Root/Kid'", "'TestFieldBag'", "'count'", "whole number"}},
    {"FractionForInt", "", {"'Root/Kid'", "'TestFieldBag'", "'count'"}},
    {"WrongFloat", "", {"'Root/Kid'", "'TestFieldBag'", "'speed'", "number"}},
    {"WrongBool", "", {"'Root/Kid'", "'TestFieldBag'", "'flag'", "true or false"}},
    {"WrongText", "", {"'Root/Kid'", "'TestFieldBag'", "'title'", "text"}},
    {"ShortVector", "", {"'Root/Kid'", "'TestFieldBag'", "'offset'", "[x, y, z]"}},
    {"WrongRotation", "", {"'Root/Kid'", "'TestFieldBag'", "'turn'"}},
    {"WrongListItem", "", {"'Root/Kid'", "'TestFieldBag'", "'numbers'", "item 1"}},
    {"BadReferencePath", "", {"'Root/Kid'", "'TestFieldBag'", "'target'", "'Root/Missing'"}},
    {"ReferenceNotAnObject", "", {"'Root/Kid'", "'TestFieldBag'", "'target'"}},
    {"ReferenceToMissingComponent",
     "",
     {"'Root/Kid'", "'TestFieldBag'", "'recorder'", "Root/Fine"}},
    {"ReferenceNamesUnknownType", "", {"'Root/Kid'", "'TestFieldBag'", "'recorder'", "'Nope'"}},
    {"UnknownTemplateReference", "", {"'Root/Kid'", "'TestFieldBag'", "'target'", "Missing"}},
    {"UnknownOpInBinding", "", {"'Root/Kid'", "'TestFieldBag'", "'onFire'", "'Nope'"}},
    {"OpOnNamedComponentMissing", "", {"'Root/Kid'", "'TestFieldBag'", "'onFire'", "'Pong2'"}},
    {"WrongArgType", "", {"'Root/Kid'", "'TestFieldBag'", "'onFire'", "'SetCount'"}},
    {"ArgForOpWithoutOne", "", {"'Root/Kid'", "'TestFieldBag'", "'onFire'", "'Ping'"}},
    {"BindingWithoutOp", "", {"'Root/Kid'", "'TestFieldBag'", "'onFire'", "\"op\""}},
    {"UnknownKeyInBinding", "", {"'Root/Kid'", "'TestFieldBag'", "'onFire'", "\"argument\""}},
    {"EventNotAList", "", {"'Root/Kid'", "'TestFieldBag'", "'onFire'"}},
    {"FieldsNotAnObject", "", {"'Root/Kid'", "'TestFieldBag'", "\"fields\""}},
    {"UnknownObjectKey", "", {"'Root/Kid'", "\"colour\""}},
    {"UnknownComponentKey", "", {"'Root/Kid'", "'TestFieldBag'", "\"feilds\""}},
    {"EnabledNotBool", "", {"'Root/Kid'", "'TestRecorder'", "\"enabled\""}},
    {"ObjectWithoutName", "", {"Root/", "\"name\""}},
    {"NameWithSlash", "", {"'Root/A/B'", "'/'"}},
    {"WrongTag", "", {"'Root/Kid'", "\"tag\"", "text"}},
    {"WrongPosition", "", {"'Root/Kid'", "\"position\"", "[x, y, z]"}},
    {"MissingTemplate", "", {"'Root/Kid'", "Nope"}},
    {"BrokenTemplate", "", {"'Root/Kid'", "Broken.json", "'count'"}},
    {"UnsafeTemplateName", "", {"'Root/Kid'", "../Stop"}},
    {"UnknownTopLevelKey", R"({"objects": [], "extra": 1})", {"\"extra\""}},
    {"NoObjectsList", R"({"things": []})", {"\"objects\""}},
    {"InvalidJson", R"({"objects": [ {"name": "Root",, } ]})", {"not valid JSON", "line 1"}},
    // Numbers beyond what the reader or the field can hold.
    {"NumberBeyondJson",
     "",
     {"'Root/Kid'", "'TestFieldBag'", "'speed'", "line 3,", "overflow", "'1e400'"}},
    {"NumberBeyondFloat", "", {"'Root/Kid'", "'TestFieldBag'", "'speed'", "out of range"}},
    {"VectorBeyondFloat", "", {"'Root/Kid'", "'TestFieldBag'", "'offset'", "out of range"}},
    {"IntegerBeyondInt",
     "",
     {"'Root/Kid'", "'TestFieldBag'", "'count'", "18446744073709551615", "out of range"}},
    {"PoseBeyondJson", "", {"'Root/Kid'", "\"position\"", "1e400"}},
    {"SyntaxErrorInAField", "", {"'Root/Kid'", "'TestFieldBag'", "'title'", "line 3,"}},
    {"UnnamedObjectInBrokenFile", "", {"'Root/#1'", "\"tag\""}},
    // Overrides.
    {"OverrideUnknownChild", "", {"'Root/Kid/Lable'", "no child", "Label, Shadow"}},
    {"OverrideUnknownDeepChild", "", {"'Root/Kid/Label/Icn'", "no child", "Icon"}},
    {"OverrideUnknownComponentType", "", {"'Root/Kid'", "unknown component type 'Txt'"}},
    {"OverrideComponentNotOnObject", "", {"'Root/Kid/Shadow'", "'TestFieldBag'", "has none"}},
    {"OverrideAmbiguousComponent",
     "",
     {"'Root/Kid/Label/Icon'", "2 'TestRecorder'", "TestRecorder[0]"}},
    {"OverrideComponentIndexTooHigh", "", {"'Root/Kid/Label/Icon'", "'TestRecorder[2]'"}},
    {"OverrideUnknownField",
     "",
     {"'Root/Kid/Label'", "'TestFieldBag'", "'titel'", "no such field"}},
    {"OverrideWrongValue", "", {"'Root/Kid'", "'TestFieldBag'", "'count'", "whole number"}},
    {"OverrideBadReference",
     "",
     {"'Root/Kid'", "'TestFieldBag'", "'target'", "'Root/Kid/Nowhere'"}},
    {"OverrideUnknownKey", "", {"'Root/Kid/Label'", "\"colour\""}},
    {"OverrideRootPose", "", {"'Root/Kid'", "\"position\"", "beside \"template\""}},
    {"OverrideWithoutTemplate", "", {"'Root/Kid'", "needs \"template\""}},
    {"OverrideNotAnObject", "", {"'Root/Kid'", "\"override\" must be an object"}},
    {"OverrideChildrenAsList", "", {"'Root/Kid'", "\"children\" of an override"}},
    {"OverrideEnabledNotBool", "", {"'Root/Kid'", "'TestRecorder'", "\"enabled\""}},
    // Nesting.
    {"NestedTooDeep", "", {"Level65", "at most 64 levels"}},
    {"NestedFarTooDeep", "", {"Level65", "at most 64 levels"}},
    {"TemplateCopyTooDeep", "", {"'Tall'", "at most 64 levels"}},
};

// Root/Kid is a copy of the button template with the given override.
std::string Button(const std::string& override) {
    // The parameter may be called `override` because that word is special in C++ only after a
    // member function's declarator. As in Bag, the text passed in has no outer braces.
    return WithKid(R"({"name": "Kid", "template": "Button", "override": {)" + override + "}}");
}

// Completes a row by value, so the table itself stays unchanged.
BadCase Filled(BadCase c) {
    // Static because rows keep bare pointers into these strings; a local map would leave them
    // dangling on return. The numbers sit just past different limits. 1e400 is too big for a
    // double, so reading the JSON fails. 1e39 and -5e38 fit a double but not a float, whose
    // largest value is about 3.4e38. 18446744073709551615 is 2^64 - 1, which fits 64 unsigned bits
    // but not an int. For the copy that is too deep, the chain has 59 levels and the ten-level
    // template would reach level 68.
    static const std::map<std::string, std::string> scenes = {
        {"UnknownType", WithKid(R"({"name": "Kid", "components": [{"type": "NoSuchType"}]})")},
        {"AbstractType", WithKid(R"({"name": "Kid", "components": [{"type": "TestAbstract"}]})")},
        {"UnknownField", Bag(R"("nope": 1)")},
        {"WrongInt", Bag(R"("count": "four")")},
        {"FractionForInt", Bag(R"("count": 2.5)")},
        {"WrongFloat", Bag(R"("speed": "fast")")},
        {"WrongBool", Bag(R"("flag": 1)")},
        {"WrongText", Bag(R"("title": 7)")},
        {"ShortVector", Bag(R"("offset": [1, 2])")},
        {"WrongRotation", Bag(R"("turn": "north")")},
        {"WrongListItem", Bag(R"("numbers": [1, "x"])")},
        {"BadReferencePath", Bag(R"("target": {"object": "Root/Missing"})")},
        {"ReferenceNotAnObject", Bag(R"("target": "Root")")},
        {"ReferenceToMissingComponent",
         Bag(R"("recorder": {"object": "Root/Fine", "component": "TestRecorder"})")},
        {"ReferenceNamesUnknownType",
         Bag(R"("recorder": {"object": "Root", "component": "Nope"})")},
        {"UnknownTemplateReference", Bag(R"("target": {"template": "Missing"})")},
        {"UnknownOpInBinding", Bag(R"("onFire": [{"object": "Root", "op": "Nope"}])")},
        {"OpOnNamedComponentMissing",
         Bag(R"("onFire": [{"object": "Root", "component": "TestRecorder", "op": "Pong2"}])")},
        {"WrongArgType", Bag(R"("onFire": [{"object": "Root", "op": "SetCount", "arg": "x"}])")},
        {"ArgForOpWithoutOne", Bag(R"("onFire": [{"object": "Root", "op": "Ping", "arg": 1}])")},
        {"BindingWithoutOp", Bag(R"("onFire": [{"object": "Root"}])")},
        {"UnknownKeyInBinding",
         Bag(R"("onFire": [{"object": "Root", "op": "SetCount", "argument": 1}])")},
        {"EventNotAList", Bag(R"("onFire": 5)")},
        {"FieldsNotAnObject",
         WithKid(R"({"name": "Kid", "components": [{"type": "TestFieldBag", "fields": [1]}]})")},
        {"UnknownObjectKey", WithKid(R"({"name": "Kid", "colour": "red"})")},
        {"UnknownComponentKey",
         WithKid(R"({"name": "Kid", "components": [{"type": "TestFieldBag", "feilds": {}}]})")},
        {"EnabledNotBool",
         WithKid(R"({"name": "Kid", "components": [{"type": "TestRecorder", "enabled": "yes"}]})")},
        {"ObjectWithoutName", WithKid(R"({"tag": "x"})")},
        {"NameWithSlash", WithKid(R"({"name": "A/B"})")},
        {"WrongTag", WithKid(R"({"name": "Kid", "tag": 5})")},
        {"WrongPosition", WithKid(R"({"name": "Kid", "position": [0, "up", 0]})")},
        {"MissingTemplate", WithKid(R"({"name": "Kid", "template": "Nope"})")},
        {"BrokenTemplate", WithKid(R"({"name": "Kid", "template": "Broken"})")},
        {"UnsafeTemplateName", WithKid(R"({"name": "Kid", "template": "../Stop"})")},
        // On a line of their own, so the message's line number can be checked.
        {"NumberBeyondJson", WithKid("{\"name\": \"Kid\", \"components\": [{\"type\": "
                                     "\"TestFieldBag\", \"fields\": {\n\"speed\": 1e400}}]}")},
        {"NumberBeyondFloat", Bag(R"("speed": 1e39)")},
        {"VectorBeyondFloat", Bag(R"("offset": [0, -5e38, 0])")},
        {"IntegerBeyondInt", Bag(R"("count": 18446744073709551615)")},
        {"PoseBeyondJson", WithKid(R"({"name": "Kid", "position": [0, 1e400, 0]})")},
        {"SyntaxErrorInAField", WithKid("{\"name\": \"Kid\", \"components\": [{\"type\": "
                                        "\"TestFieldBag\", \"fields\": {\n\"title\": bus}}]}")},
        {"UnnamedObjectInBrokenFile", WithKid(R"({"tag": 1e999, "name": "Late"})")},
        {"OverrideUnknownChild", Button(R"("children": {"Lable": {}})")},
        {"OverrideUnknownDeepChild", Button(R"("children": {"Label": {"children": {"Icn": {}}}})")},
        {"OverrideUnknownComponentType", Button(R"("components": {"Txt": {"text": "x"}})")},
        {"OverrideComponentNotOnObject",
         Button(R"("children": {"Shadow": {"components": {"TestFieldBag": {"count": 1}}}})")},
        {"OverrideAmbiguousComponent", Button(R"("children": {"Label": {"children": {"Icon":
           {"components": {"TestRecorder": {"label": "x"}}}}}})")},
        {"OverrideComponentIndexTooHigh", Button(R"("children": {"Label": {"children": {"Icon":
           {"components": {"TestRecorder[2]": {"label": "x"}}}}}})")},
        {"OverrideUnknownField",
         Button(R"("children": {"Label": {"components": {"TestFieldBag": {"titel": "x"}}}})")},
        {"OverrideWrongValue", Button(R"("components": {"TestFieldBag": {"count": "two"}})")},
        {"OverrideBadReference", Button(R"("components": {"TestFieldBag":
           {"target": {"object": "Root/Kid/Nowhere"}}})")},
        {"OverrideUnknownKey", Button(R"("children": {"Label": {"colour": "red"}})")},
        {"OverrideRootPose", Button(R"("position": [0, 1, 0])")},
        {"OverrideWithoutTemplate", WithKid(R"({"name": "Kid", "override": {"components": {}}})")},
        {"OverrideNotAnObject", WithKid(R"({"name": "Kid", "template": "Button", "override": 3})")},
        {"OverrideChildrenAsList", Button(R"("children": [{"name": "Label"}])")},
        {"OverrideEnabledNotBool", Button(R"("components": {"TestRecorder": {"enabled": 1}})")},
        {"NestedTooDeep", Chain(SceneLoader::kMaxDepth + 1)},
        {"NestedFarTooDeep", Chain(20000)},
        {"TemplateCopyTooDeep", Chain(SceneLoader::kMaxDepth - 5, "Tall")},
    };
    // A row without text of its own needs a map entry of the same name. at() throws
    // std::out_of_range if there is none, so a misspelt name can't go unnoticed. An entry that no
    // row names is simply not used.
    if (c.scene[0] == '\0') c.scene = scenes.at(c.name).c_str();
    return c;
}

// The copies carry pointers to literals or to the static map, so they stay valid after this vector
// is gone.
std::vector<BadCase> AllBadCases() {
    std::vector<BadCase> out;
    for (const BadCase& c : kBadCases) out.push_back(Filled(c));
    return out;
}

// Names each test after its row, so a failure reads as "UnknownType" and not as an index, and a
// single case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(SceneLoader, SceneLoaderMalformed, ::testing::ValuesIn(AllBadCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// The fault sits in the second root, so the copy for the first may already exist when the build
// fails. It must then be removed without having run anything.
TEST_F(SceneLoaderTest, TemplateObjectsStayDormantUntilTheWholeSceneIsBuilt) {
    WriteTemplate("Stop", kStopTemplate);
    WriteScene("LateError", R"({"objects": [
      {"name": "First", "template": "Stop"},
      {"name": "Second", "components": [{"type": "TestFieldBag", "fields": {"count": "x"}}]}]})");
    // Loaded ahead of the count, since the cached template rightly outlives the failed scene.
    eng().templates().Get("Stop");
    const size_t before = engine::Object::LiveCount();
    EXPECT_TRUE(BuildError("LateError").has_value());
    // The copy made for "First" never came alive and did not outlive the failure.
    EXPECT_THAT(CallLog(), IsEmpty());
    EXPECT_EQ(engine::Object::LiveCount(), before);
}

// Loading "Loop" needs a copy of "Loop" before the first is complete. That has to end in an error
// about the cycle instead of endless recursion.
TEST_F(SceneLoaderTest, TemplateThatContainsItselfIsRefused) {
    WriteTemplate("Loop", R"({"name": "L", "children": [{"name": "Again", "template": "Loop"}]})");
    // Called before counting, so that anything this call creates belongs to the baseline.
    eng();
    const size_t before = engine::Object::LiveCount();
    try {
        eng().templates().Get("Loop");
        // FAIL returns from the test at once, so the checks after the try block run only when the
        // load error was thrown.
        FAIL() << "a template that contains itself loaded";
    } catch (const engine::SceneLoadError& e) {
        EXPECT_THAT(e.what(), HasSubstr("contains a copy of itself"));
    }
    // A failed load must not leave a half-built template in the cache, where a later Get would
    // find it.
    EXPECT_FALSE(eng().templates().IsLoaded("Loop"));
    EXPECT_EQ(engine::Object::LiveCount(), before);
}

TEST_F(SceneLoaderTest, TemplateNamesStayInsideTheTemplatesFolder) {
    // The content is a well-formed template, so its text gives no reason of its own for a load
    // error.
    WriteFile("secret.json", R"({"name": "Secret"})");
    eng();
    // Among the names are one that steps up a folder, one that starts at the file system root and
    // one with a "." part in the middle. The loop goes on after a failure, and the streamed name
    // tells which one was accepted.
    for (const char* name : {"../secret", "/etc/passwd", "", "a/./b"})
        EXPECT_THROW(eng().templates().Get(name), engine::SceneLoadError) << name;
}

}  // namespace
}  // namespace coretest
