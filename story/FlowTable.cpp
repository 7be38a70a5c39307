/*
 * Builds a chapter's table in two passes and keeps it on the chapter for reuse. The first pass
 * lists the objects and indexes them by id; the second turns id links into places, which needs the
 * finished index because a link may name a later object. Branches and outputs of all objects share
 * one flat list, places_, and each object's Links holds its ranges there. A missing link target is
 * recorded as Unresolved instead of failing the build, while a repeated id does fail it.
 */
#include "story/FlowTable.h"

#include "story/AJFlowPlayer.h"
#include "story/BookFileRecords.h"
#include "story/DynamicReplaceContentHelper.h"
#include "story/ScriptText.h"

std::shared_ptr<const FlowTable> FlowTable::Of(const AJLinkerOutputChapterFlow& chapter,
                                               const AJLinkerOutputBase& base) {
    const std::shared_ptr<const FlowTable>& kept = chapter.ObjectTable;
    if (kept && kept->builtFrom(chapter.Objects, base.SharedObjs)) return kept;
    auto table = std::make_shared<FlowTable>();
    table->build(chapter.Objects, base.SharedObjs);
    // Stored only after build returns, so a throw leaves the chapter with the table it had.
    chapter.ObjectTable = table;
    return table;
}

bool FlowTable::builtFrom(const std::vector<AJObjPtr>& chapter, const std::vector<AJObjPtr>& shared) const {
    // Equal counts come first, so the iterator cannot run past sources_; then records are compared
    // by address, not content.
    if (sources_.size() != chapter.size() + shared.size()) return false;
    auto source = sources_.begin();
    for (const auto* records : {&chapter, &shared})
        for (const AJObjPtr& record : *records)
            if (*source++ != record) return false;
    return true;
}

void FlowTable::build(const std::vector<AJObjPtr>& chapter, const std::vector<AJObjPtr>& shared) {
    sources_.reserve(chapter.size() + shared.size());
    objects_.reserve(sources_.capacity());
    index_.reserve(sources_.capacity());
    // The table shares the records; only an object that charges the chapter's ticket gets a
    // copy of its own.
    for (const auto* records : {&chapter, &shared}) {
        for (const AJObjPtr& source : *records) {
            sources_.push_back(source);
            // A null record becomes an empty object, so at() never gives null.
            AJObjRef object = source ? AJObjRef(source) : std::make_shared<const AJObj>();
            // A chapter's ticket is charged by the end-of-chapter page, never by the flow.
            const std::string_view expression = object->Properties.Expression;
            if (storytext::contains(expression, DynamicReplaceContentHelper::EXPRESSION_SPEND_TICKET)) {
                // The copy keeps its source, whose storage its other texts view, and its own text.
                struct Charged {
                    AJObjRef source;
                    std::string expression;
                    AJObj object;
                };
                auto charged = std::make_shared<Charged>(Charged{
                    object,
                    storytext::removeAll(expression, DynamicReplaceContentHelper::EXPRESSION_SPEND_TICKET),
                    *object});
                // The view is set only now, in the string's final home: a short string may keep
                // its characters inside itself, so a view taken before the move into Charged could
                // dangle.
                charged->object.Properties.Expression = std::string_view(charged->expression);
                // Points at the inner object but owns the whole Charged, so the text and the
                // source live as long as it does.
                object = AJObjRef(charged, &charged->object);
            }
            const AJObjRef& added = objects_.emplace_back(std::move(object));
            if (!index_.emplace(added->Properties.Id, static_cast<uint32_t>(objects_.size() - 1)).second)
                throw FlowContentError("flow object " + std::string(added->Properties.Id) + " appears twice");
        }
    }

    auto placeOf = [&](std::string_view id) {
        auto it = index_.find(id);
        return it == index_.end() ? Unresolved : it->second;
    };
    links_.resize(objects_.size());
    branches_.resize(objects_.size());
    for (size_t i = 0; i < objects_.size(); ++i) {
        const AJObj& object = *objects_[i];
        const AJObjProps& props = object.Properties;
        Links& links = links_[i];
        // A step enters a container through its input pin and leaves any other object through its
        // output pin; a container's own output is kept as exit.
        const auto& pins = IsContainer(object.EType) ? props.InputPins : props.OutputPins;
        links.branches = static_cast<uint32_t>(places_.size());
        if (!pins.empty())
            for (const AJConnection& connection : pins[0].Connections)
                places_.push_back(placeOf(connection.Target));
        links.branchCount = static_cast<uint32_t>(places_.size()) - links.branches;
        links.type = object.EType;
        for (uint32_t b = 0; b < links.branchCount; ++b)
            links.brokenBranches |= places_[links.branches + b] == Unresolved;
        // All or nothing: one broken link leaves the list empty, and Unresolved must never index
        // objects_.
        if (!links.brokenBranches)
            for (uint32_t b = 0; b < links.branchCount; ++b)
                branches_[i].push_back(objects_[places_[links.branches + b]]);
        if (!props.Parent.empty()) links.parent = placeOf(props.Parent);
        if (object.EType == AJType::Jump) links.jump = placeOf(props.Target);
        if (IsContainer(object.EType) && !props.OutputPins.empty() && !props.OutputPins[0].Connections.empty())
            links.exit = placeOf(props.OutputPins[0].Connections[0].Target);
        if (object.EType == AJType::Condition) {
            links.outputs = static_cast<uint32_t>(places_.size());
            // An unconnected pin still takes a slot, so output n sits at outputs + n.
            for (const AJPin& pin : props.OutputPins)
                places_.push_back(pin.Connections.empty() ? NotInTable : placeOf(pin.Connections[0].Target));
            links.outputCount = static_cast<uint32_t>(props.OutputPins.size());
        }
    }
    targets_.reserve(places_.size());
    // Both markers are above any real place, so they become null here.
    for (const uint32_t target : places_)
        targets_.push_back(target < objects_.size() ? objects_[target].get() : nullptr);
}

void FlowTable::prefetchSuccessors(uint32_t place) const {
    const Links& l = links_[place];
    // A Condition's output targets follow its pin 0 targets; a Jump's target comes last.
    const uint32_t end = l.outputCount ? l.outputs + l.outputCount : l.branches + l.branchCount;
    // With 2 branches from slot 10 and 3 outputs from 12, end is 15: slots 10 to 14 are read from
    // places_, and the extra round at 15 takes the jump, which is Unresolved and skipped unless
    // the object is a Jump.
    for (uint32_t slot = l.branches; slot <= end; ++slot) {
        const uint32_t target = slot < end ? places_[slot] : l.jump;
        if (target >= objects_.size()) continue;
        __builtin_prefetch(&links_[target]);
        const char* object =
            reinterpret_cast<const char*>(slot < end ? targets_[slot] : objects_[target].get());
        for (size_t offset = 0; offset < sizeof(AJObj); offset += 64)
            __builtin_prefetch(object + offset);
    }
}
