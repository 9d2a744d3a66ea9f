// The life of nodes and components in the frame loop: hook order, activation,
// end-of-frame destruction, weak handles and error containment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Weak.h"

namespace halden::engine {
namespace {

// Writes each hook it sees into a shared journal, as "name.Hook".
class Recorder : public Component {
  public:
    // The journal is kept by reference and written to as late as OnDestroy, so it must outlive the
    // component.
    explicit Recorder(std::vector<std::string>& journal) : journal_(journal) {}

    // Called after "Update" has been noted, so a handler that throws still leaves its entry in the
    // journal. An empty function is skipped.
    std::function<void()> onUpdate;

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) {
            onUpdate();
        }
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    // The name is read at the moment of the hook, so a node renamed during the frame appears under
    // its new name from then on.
    void Note(const std::string& hook) { journal_.push_back(Name() + "." + hook); }
    std::vector<std::string>& journal_;
};

class SceneTest : public ::testing::Test {
  protected:
    std::vector<std::string> journal;  // outlives the scene, whose end is journaled too
    Scene scene;

    // Under an active parent, Awake and OnEnable run within this call; tests that don't care about
    // them discard them with Take.
    Recorder& AddRecorded(Node& parent, const std::string& name) {
        return parent.CreateChild(name).AddComponent<Recorder>(journal);
    }
    // Empties the journal as it returns it, so each check sees only the hooks since the previous
    // one.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

using Journal = std::vector<std::string>;

TEST_F(SceneTest, HooksRunInTheOrderOfLife) {
    Recorder& a = AddRecorded(scene.Root(), "a");
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable"}));

    scene.RunFrames(1);
    // Start waits for the first frame, just ahead of the first Update, and does not come back in
    // later frames.
    EXPECT_EQ(Take(), (Journal{"a.Start", "a.Update"}));
    scene.RunFrames(1);
    EXPECT_EQ(Take(), (Journal{"a.Update"}));

    a.GetNode().SetActive(false);
    scene.RunFrames(1);
    EXPECT_EQ(Take(), (Journal{"a.OnDisable"}));

    a.GetNode().SetActive(true);
    scene.RunFrames(1);
    // A second activation brings OnEnable alone; Awake and Start belong to the first one.
    EXPECT_EQ(Take(), (Journal{"a.OnEnable", "a.Update"}));

    scene.Destroy(a.GetNode());
    EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
    scene.RunFrames(1);
    // The node still gets its Update in the frame that ends with its destruction, and it is
    // disabled before it is destroyed.
    EXPECT_EQ(Take(), (Journal{"a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(SceneTest, ComponentCreatedInactiveAwakesAtFirstActivation) {
    Node& node = scene.Root().CreateChild("n");
    node.SetActive(false);
    node.AddComponent<Recorder>(journal);
    // Frames that pass while the node is inactive bring no hook, not even Awake; they all start
    // with the activation below.
    scene.RunFrames(2);
    EXPECT_TRUE(Take().empty());

    node.SetActive(true);
    EXPECT_EQ(Take(), (Journal{"n.Awake", "n.OnEnable"}));
    scene.RunFrames(1);
    EXPECT_EQ(Take(), (Journal{"n.Start", "n.Update"}));
}

TEST_F(SceneTest, DeactivatingAParentDisablesTheWholeSubtreeAndKeepsChildFlags) {
    Node& parent = AddRecorded(scene.Root(), "p").GetNode();
    Node& child = AddRecorded(parent, "c").GetNode();
    Take();

    parent.SetActive(false);
    EXPECT_EQ(Take(), (Journal{"p.OnDisable", "c.OnDisable"}));
    // The child keeps its own flag, while ActiveInHierarchy also depends on its ancestors. That is
    // how activating the parent brings the child back without touching it.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_EQ(Take(), (Journal{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(SceneTest, TemplateTreeComesToLifeWhenAttachedAndKnowsItsClass) {
    Template<Recorder> tmpl("Widget", [this](Node& root) -> Recorder& {
        // The inner recorder is added before the one on the root, yet the root's hooks are
        // expected first: the order follows the tree and not the order of creation.
        root.CreateChild("inner").AddComponent<Recorder>(journal);
        return root.AddComponent<Recorder>(journal);
    });
    EXPECT_EQ(tmpl.Type(), std::type_index(typeid(Recorder)));
    EXPECT_TRUE(Take().empty());

    Recorder& built = tmpl.Instantiate(scene.Root());
    EXPECT_EQ(built.Name(), "Widget");
    EXPECT_EQ(Take(), (Journal{"Widget.Awake", "Widget.OnEnable", "inner.Awake", "inner.OnEnable"}))
        << "hooks run only once the whole tree exists";
    ASSERT_NE(built.GetNode().Find("inner"), nullptr);
}

class Derived : public Recorder {
  public:
    using Recorder::Recorder;
};

TEST_F(SceneTest, ConvertedTemplateKeepsTheDerivedClass) {
    Template<Derived> derived(
        "D", [this](Node& root) -> Derived& { return root.AddComponent<Derived>(journal); });
    Template<Recorder> base = derived;
    // The type stays that of the template it was converted from, not the Recorder named in the
    // variable's own type.
    EXPECT_EQ(base.Type(), std::type_index(typeid(Derived)));
    Recorder& built = base.Instantiate(scene.Root());
    EXPECT_NE(dynamic_cast<Derived*>(&built), nullptr);
}

TEST_F(SceneTest, NodeDestroyedInsideAHandlerStaysUsableUntilTheFrameEnds) {
    // Created first and so updated first: the victim has had its Update by the time the killer
    // marks it.
    Recorder& victim = AddRecorded(scene.Root(), "victim");
    Recorder& killer = AddRecorded(scene.Root(), "killer");
    Weak<Recorder> handle(victim);
    Weak<Node> nodeHandle(victim.GetNode());
    scene.RunFrames(1);
    Take();

    bool stillUsable = false;
    killer.onUpdate = [&] {
        scene.Destroy(victim.GetNode());
        victim.GetNode().SetName("renamed");  // still a live object here
        // Destroy only marks the node: the weak handle still holds and the pending flag is already
        // set. Both are read here, inside the handler, because after the frame the object is gone.
        stillUsable = handle && victim.GetNode().IsDestroyPending();
        // Stays the last statement, since the assignment destroys the very closure that is
        // running, along with its captures.
        killer.onUpdate = nullptr;
    };
    scene.RunFrames(1);
    EXPECT_TRUE(stillUsable);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(nodeHandle);
    EXPECT_EQ(scene.Root().Find("renamed"), nullptr);
    // The end-of-frame hooks carry the new name, which shows that the change made after Destroy
    // reached the live node.
    EXPECT_EQ(Take(), (Journal{"victim.Update", "killer.Update", "renamed.OnDisable",
                               "renamed.OnDestroy"}));
}

TEST_F(SceneTest, DestroyingAParentDestroysItsChildrenOnce) {
    Node& parent = AddRecorded(scene.Root(), "p").GetNode();
    Weak<Node> child(AddRecorded(parent, "c").GetNode());
    // The child is now due for destruction twice, by its own mark and as part of its parent's
    // subtree, but may get OnDestroy only once.
    scene.Destroy(*child);
    scene.Destroy(parent);
    Take();
    scene.RunFrames(1);
    const Journal hooks = Take();
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "c.OnDestroy"), 1);
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "p.OnDestroy"), 1);
    EXPECT_FALSE(child);
    EXPECT_EQ(scene.Root().ChildCount(), 0u);
}

TEST_F(SceneTest, ExceptionInOneUpdateDoesNotStopTheOthersOrTheNextFrame) {
    std::vector<std::string> errors;
    LogSubscription subscription([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) {
            errors.push_back(text);
        }
    });
    // Added ahead of the healthy one, so in each frame its exception is thrown before the other's
    // Update is due.
    Recorder& faulty = AddRecorded(scene.Root(), "faulty");
    AddRecorded(scene.Root(), "healthy");
    faulty.onUpdate = [] { throw std::runtime_error("boom"); };
    scene.RunFrames(2);
    const Journal hooks = Take();
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "healthy.Update"), 2);
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "faulty.Update"), 2);
    // One error for each of the two frames: a component that throws is neither dropped nor
    // silenced afterwards.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(SceneTest, ClockCountsFramesAtTheTargetRate) {
    scene.SetTargetFrameRate(60);
    // 2 s at 60 frames a second are 120 frames. The time is compared with a tolerance because it
    // may carry the rounding of that many small steps.
    scene.RunFor(2.0);
    EXPECT_EQ(scene.FrameCount(), 120);
    EXPECT_NEAR(scene.Time(), 2.0, 1e-9);
    // A direct Tick moves the clock by the given step, whatever the target rate.
    scene.Tick(0.25);
    EXPECT_NEAR(scene.Time(), 2.25, 1e-9);
    EXPECT_DOUBLE_EQ(scene.DeltaTime(), 0.25);
}

TEST_F(SceneTest, BackKeyIsDownInExactlyOneFrame) {
    int downFrames = 0;
    Recorder& r = AddRecorded(scene.Root(), "r");
    r.onUpdate = [&] { downFrames += scene.GetInput().GetKeyDown(Key::Escape) ? 1 : 0; };
    scene.RunFrames(1);
    scene.GetInput().QueueKeyDown(Key::Escape);
    EXPECT_EQ(downFrames, 0) << "queued input waits for the next frame";
    // The first of these frames sees the key go down and the other four must not; a key that
    // stayed down would count 5.
    scene.RunFrames(5);
    EXPECT_EQ(downFrames, 1);
}

TEST_F(SceneTest, EndOfSceneRunsTheDestroyHooks) {
    {
        Scene local;
        local.Root().CreateChild("s").AddComponent<Recorder>(journal);
    }
    // Without a frame there is no Start, but the hooks of the end still run in full, OnDisable
    // ahead of OnDestroy.
    EXPECT_EQ(Take(), (Journal{"s.Awake", "s.OnEnable", "s.OnDisable", "s.OnDestroy"}));
}

}  // namespace
}  // namespace halden::engine
