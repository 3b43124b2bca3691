-- One step of the Ardour check, run by Debian's ardour7-lua (Ardour 7.3):
--
--   ardour7-lua ardour-steps.lua STEP PLAN.lua RESULTS.tsv [EXTRA]
--
-- Each step runs in its own ardour7-lua process (Ardour 7.3 corrupts its heap
-- when one process exports twice, and a fresh process is what "reopen" means).
-- PLAN.lua, written by ardour-check.sh, returns a table with the session
-- folder, the plug-in names, the parameter settings and the automation.
-- Results go to RESULTS.tsv, one tab-separated line each:
--
--   R       check  PASS|FAIL|INFO  detail
--   SOURCE  mono|stereo  path [path]
--   BOUNCE  phase  track  path [path]
--   PRESET  format  index  label  uri
--   LOADING format  uri
--   EXPORT  format  run  folder  name
--   DONE    step
--
-- DONE is written once the step's work is complete, so the caller can tell a
-- crash of Ardour at shutdown from a crash in the middle of the work.

local step, plan_path, results_path, extra = arg[1], arg[2], arg[3], arg[4]
local plan = dofile (plan_path)
local out = assert (io.open (results_path, "w"))

local function emit (...)
	local fields = { ... }
	for i = 1, #fields do
		fields[i] = tostring (fields[i]):gsub ("[\t\n]", " ")
	end
	out:write (table.concat (fields, "\t") .. "\n")
	out:flush ()
end

local function result (name, ok, detail) emit ("R", name, ok and "PASS" or "FAIL", detail or "") end
local function note (name, detail) emit ("R", name, "INFO", detail or "") end

local NoGroup = PBD.GroupControlDisposition.NoGroup
-- PluginPropertyAutomation (LV2 lv2:Parameter properties) follows
-- PluginAutomation in ARDOUR::AutomationType; 7.3 exports no Lua name for it.
local PLUGIN_PARAMETER = ARDOUR.AutomationType.PluginAutomation
local PLUGIN_PROPERTY = ARDOUR.AutomationType.PluginAutomation + 1

local formats = {
	vst3 = { type = ARDOUR.PluginType.VST3, name = plan.vst3_name },
	lv2 = { type = ARDOUR.PluginType.LV2, name = plan.lv2_uri },
}

local function format_of (track_name) return track_name:match ("^(%a+%d?)-") end
local function fmt_value (v) return v == nil and "nil" or string.format ("%.7g", v) end

---------------------------------------------------------------------------
-- Parameters through the host's API.
-- VST3: ARDOUR.LuaAPI.get_processor_param / set_processor_param by the index
-- whose parameter_label is the parameter ID.
-- LV2: the lv2:Parameter properties are PluginPropertyAutomation controls of
-- the insert; set_value on them makes Ardour send a patch:Set to the plug-in.
---------------------------------------------------------------------------
local function parameter_access (fmt, proc)
	local access = {}
	local auto = proc:to_automatable ()

	if fmt == "vst3" then
		local plug = proc:to_insert ():plugin (0)
		for j = 0, plug:parameter_count () - 1 do
			local label = plug:parameter_label (j)
			if plan.defaults[label] ~= nil then
				local index = j
				access[label] = {
					get = function ()
						local v, refs = ARDOUR.LuaAPI.get_processor_param (proc, index, true)
						if not refs[3] then return nil end
						return v
					end,
					set = function (v) return ARDOUR.LuaAPI.set_processor_param (proc, index, v) end,
					control = auto:automation_control (Evoral.Parameter (PLUGIN_PARAMETER, 0, index), false),
				}
			end
		end
	else
		for param in auto:all_automatable_params ():iter () do
			if param:type () == PLUGIN_PROPERTY then
				local c = auto:automation_control (param, false)
				local label = c:desc ().label
				if plan.defaults[label] ~= nil then
					access[label] = {
						get = function () return c:get_value () end,
						set = function (v) c:set_value (v, NoGroup); return true end,
						control = c,
					}
				end
			end
		end
	end
	return access
end

-- Compares what the host shows with the expected values; one result line.
-- Ardour 7.3 keeps its own copy of an LV2 property's value, set only by its
-- own set_value (not from the plug-in's patch:Set messages, not from a saved
-- session): for the LV2 on insert and after reopening, what it shows says
-- nothing about the plug-in, so those results are notes (ADVISORY); the
-- plug-in's own values are read from its saved state by sessiontool.py.
local function check_values (check, fmt, proc, expected, advisory)
	local access = parameter_access (fmt, proc)
	local bad, missing = {}, {}
	for _, id in ipairs (plan.parameter_ids) do
		local a = access[id]
		if not a then
			missing[#missing + 1] = id
		else
			local v = a.get ()
			if v == nil or math.abs (v - expected[id]) > 1e-6 then
				bad[#bad + 1] = string.format ("%s=%s (expected %s)", id, fmt_value (v), fmt_value (expected[id]))
			end
		end
	end
	if #missing > 0 then
		result (check, false, "the host shows no parameter " .. table.concat (missing, ", "))
	elseif #bad > 0 and advisory then
		note (check, "Ardour shows " .. table.concat (bad, "; ") .. " (its own copy of LV2 property values)")
	elseif #bad > 0 then
		result (check, false, table.concat (bad, "; "))
	else
		result (check, true, "all " .. #plan.parameter_ids .. " parameters as expected")
	end
end

local function set_values (check, fmt, proc, values)
	local access = parameter_access (fmt, proc)
	local failed = {}
	for _, id in ipairs (plan.parameter_ids) do
		if values[id] ~= nil then
			if not access[id] or not access[id].set (values[id]) then failed[#failed + 1] = id end
		end
	end
	if #failed > 0 then result (check, false, "could not set " .. table.concat (failed, ", ")) end
end

---------------------------------------------------------------------------
-- Session helpers
---------------------------------------------------------------------------
local function new_track (name, inputs, strict)
	local list = Session:new_audio_track (inputs, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order,
	                                      ARDOUR.TrackMode.Normal, true)
	assert (list:size () == 1, "could not create track " .. name)
	local t = list:front ()
	t:set_strict_io (strict)
	return t
end

local function insert_plugin (track, fmt)
	local proc = ARDOUR.LuaAPI.new_plugin (Session, formats[fmt].name, formats[fmt].type, "")
	if proc:isnil () then return nil, "the host could not load the " .. fmt end
	local rv = track:add_processor_by_index (proc, 0, nil, true)
	if rv ~= 0 then return nil, "add_processor_by_index returned " .. rv end
	return proc
end

local function add_input_region (track, source_region)
	local r = ARDOUR.RegionFactory.clone_region (source_region, true, false)
	-- Ardour gives new regions 64-sample fades; the input must play unchanged.
	r:to_audioregion ():set_fade_in_active (false)
	r:to_audioregion ():set_fade_out_active (false)
	track:playlist ():add_region (r, Temporal.timepos_t (0), 1, false)
end

local function region_paths (region)
	local paths = {}
	local ar = region:to_audioregion ()
	for i = 0, ar:n_channels () - 1 do
		paths[#paths + 1] = region:source (i):to_filesource ():path ()
	end
	return paths
end

local function bounce (phase, track_name)
	local route = Session:route_by_name (track_name)
	if route:isnil () then
		result (phase .. ": bounce " .. track_name, false, "no such track")
		return
	end
	local track = route:to_track ()
	local itt = ARDOUR.InterThreadInfo ()
	-- Up to the main outs, without them: the track's processing without the panner.
	local region = track:bounce_range (0, plan.frames, itt, route:main_outs (), false, phase .. "-" .. track_name)
	if region:isnil () then
		result (phase .. ": bounce " .. track_name, false, "bounce_range returned nil")
		return
	end
	emit ("BOUNCE", phase, track_name, table.unpack (region_paths (region)))
end

local function plugin_of (track_name)
	local route = Session:route_by_name (track_name)
	if route:isnil () then return nil end
	local proc = route:nth_plugin (0)
	if proc:isnil () then return nil end
	return proc
end

local function describe_io (track, proc)
	local pi = proc:to_insert ()
	return string.format ("strict-io %s, track %d in / %d out, plug-in natural %d in / %d out",
	                      tostring (track:strict_io ()), track:n_inputs ():n_audio (), track:n_outputs ():n_audio (),
	                      pi:natural_input_streams ():n_audio (), pi:natural_output_streams ():n_audio ())
end

local function save (snapshot)
	local rv = Session:save_state (snapshot or "", false, false, false, false, false)
	if rv ~= 0 then result ("save session " .. (snapshot or ""), false, "save_state returned " .. rv) end
end

local function open ()
	local s = load_session (plan.session_dir, plan.session_name)
	assert (s, "could not open the session " .. plan.session_dir)
end

local function test_tracks ()
	local names = {}
	for _, fmt in ipairs ({ "vst3", "lv2" }) do
		for _, layout in ipairs (plan.layouts) do names[#names + 1] = fmt .. "-" .. layout.name end
	end
	return names
end

---------------------------------------------------------------------------
-- Steps
---------------------------------------------------------------------------
local steps = {}

-- New session: input sources, the six test tracks with their settings, the
-- automation and preset tracks.
function steps.create ()
	assert (create_session (plan.session_dir, plan.session_name, plan.rate), "could not create the session")
	note ("engine", string.format ("running %s, %d Hz, block %d", tostring (AudioEngine:running ()),
	                               Session:nominal_sample_rate (), Session:get_block_size ()))

	-- Which plug-ins the host found (scan results)
	for _, fmt in ipairs ({ "vst3", "lv2" }) do
		local found = {}
		for info in ARDOUR.LuaAPI.list_plugins ():iter () do
			if info.type == formats[fmt].type and (info.name == plan.vst3_name or info.unique_id == plan.lv2_uri) then
				found[#found + 1] = info.path
			end
		end
		result ("scan: host lists the " .. fmt, #found == 1,
		        #found == 1 and found[1] or (#found .. " entries: " .. table.concat (found, ", ")))
	end

	-- Input sources: bounce an empty track to get a source file of the right
	-- length and channel count; ardour-check.sh puts the test signal in it.
	local itt = ARDOUR.InterThreadInfo ()
	local sources = {}
	for _, kind in ipairs ({ { "mono", 1 }, { "stereo", 2 } }) do
		local t = new_track ("src-" .. kind[1], kind[2], true)
		local r = t:bounce_range (0, plan.frames, itt, ARDOUR.LuaAPI.nil_proc (), false, "input-" .. kind[1])
		assert (not r:isnil (), "could not make the " .. kind[1] .. " input source")
		sources[kind[1]] = r
		emit ("SOURCE", kind[1], table.unpack (region_paths (r)))
		t:set_active (false, nil)
	end

	for _, fmt in ipairs ({ "vst3", "lv2" }) do
		for _, layout in ipairs (plan.layouts) do
			local name = fmt .. "-" .. layout.name
			local t = new_track (name, layout.inputs, layout.strict)
			local proc, why = insert_plugin (t, fmt)
			result ("insert: " .. name, proc ~= nil, proc and describe_io (t, proc) or why)
			if proc then
				check_values ("values on insert: " .. name, fmt, proc, plan.defaults, fmt == "lv2")
				set_values ("set values: " .. name, fmt, proc, plan.settings[fmt])
				check_values ("values after setting: " .. name, fmt, proc, plan.settings[fmt])
			end
			add_input_region (t, sources[layout.inputs == 1 and "mono" or "stereo"])
		end
	end

	-- Automated circuit and oversampling, discrete steps at fixed samples.
	for _, fmt in ipairs ({ "vst3", "lv2" }) do
		local name = "auto-" .. fmt
		local t = new_track (name, 2, true)
		local proc, why = insert_plugin (t, fmt)
		result ("insert: " .. name, proc ~= nil, why)
		if proc then
			local access = parameter_access (fmt, proc)
			for id, points in pairs (plan.automation) do
				local c = access[id] and access[id].control
				if not c or c:isnil () then
					result ("automation: " .. name .. " " .. id, false, "no automation control")
				else
					local list = c:alist ()
					list:clear_list ()
					list:set_interpolation (Evoral.InterpolationStyle.Discrete)
					for _, p in ipairs (points) do
						list:add (Temporal.timepos_t (p[1]), p[2], false, false)
					end
					c:set_automation_state (ARDOUR.AutoState.Play)
					local n = list:events ():size ()
					result ("automation: " .. name .. " " .. id, n == #points, n .. " events written")
				end
			end
		end
		add_input_region (t, sources.stereo)
	end

	-- Tracks for loading a preset by name.
	for _, fmt in ipairs ({ "vst3", "lv2" }) do
		local name = "preset-" .. fmt
		local t = new_track (name, 2, true)
		local proc, why = insert_plugin (t, fmt)
		result ("insert: " .. name, proc ~= nil, why)
		add_input_region (t, sources.stereo)
	end

	-- The values reach the plug-ins with the next process cycles; let them
	-- arrive before the plug-ins' state is saved.
	ARDOUR.LuaAPI.usleep (plan.settle_us)
	save ()
	emit ("DONE", step)
end

-- First open in a fresh process: values as saved, bounce, then a second set
-- of values, bounce again, save.
function steps.play ()
	open ()
	for _, name in ipairs (test_tracks ()) do
		local fmt = format_of (name)
		local proc = plugin_of (name)
		if proc then
			check_values ("values after reopening: " .. name, fmt, proc, plan.settings[fmt], fmt == "lv2")
		else
			result ("values after reopening: " .. name, false, "no plug-in on the track")
		end
	end
	-- LV2 circuit and oversampling changes are applied by the plug-in's timer
	-- about 50 ms after the value arrives: let the engine run before bouncing.
	ARDOUR.LuaAPI.usleep (plan.settle_us)
	for _, name in ipairs (test_tracks ()) do bounce ("opened", name) end

	for _, name in ipairs (test_tracks ()) do
		local fmt = format_of (name)
		local proc = plugin_of (name)
		if proc then
			set_values ("change values: " .. name, fmt, proc, plan.settings2[fmt])
			check_values ("values after changing: " .. name, fmt, proc, plan.settings2[fmt])
		end
	end
	ARDOUR.LuaAPI.usleep (plan.settle_us)
	for _, name in ipairs (test_tracks ()) do bounce ("changed", name) end
	save ()
	emit ("DONE", step)
end

-- Fresh process after the changed values were saved: values and sound again.
-- The snapshot "reopened" keeps the plug-ins' own state as it is now.
function steps.reopen ()
	open ()
	for _, name in ipairs (test_tracks ()) do
		local fmt = format_of (name)
		local proc = plugin_of (name)
		if proc then
			check_values ("values after saving and reopening: " .. name, fmt, proc, plan.settings2[fmt], fmt == "lv2")
		end
	end
	ARDOUR.LuaAPI.usleep (plan.settle_us)
	for _, name in ipairs (test_tracks ()) do bounce ("reopened", name) end
	save ("reopened")
	emit ("DONE", step)
end

-- Presets through Ardour's presets API: list both formats' presets.
function steps.presets ()
	open ()
	for _, fmt in ipairs ({ "vst3", "lv2" }) do
		local proc = plugin_of ("preset-" .. fmt)
		if not proc then
			result ("presets: " .. fmt, false, "no plug-in on preset-" .. fmt)
		else
			local plug = proc:to_insert ():plugin (0)
			if fmt == "vst3" then
				-- Ardour 7.3 gives Lua no list of an instance's presets; its
				-- VST3 program presets have the URIs VST3-P:<uid>:<nnnn>.
				local n = 0
				for i = 0, 999 do
					local r = plug:preset_by_uri (string.format ("VST3-P:%s:%04d", plug:unique_id (), i))
					if not r then break end
					emit ("PRESET", fmt, n, r.label, r.uri)
					n = n + 1
				end
				-- .vstpreset files in the preset folders (VST3-S:<uid>:<name>);
				-- PluginInfo lists those of the first folder, ~/.vst3/presets/...
				for r in plug:get_info ():get_presets (true):iter () do
					emit ("PRESET", fmt, n, r.label, r.uri)
					n = n + 1
				end
			else
				local i = 0
				for r in plug:get_info ():get_presets (false):iter () do
					emit ("PRESET", fmt, i, r.label, r.uri)
					i = i + 1
				end
			end
		end
	end
	emit ("DONE", step)
end

-- Loads the first factory preset by name on preset-<EXTRA>, checks the values
-- the host shows, bounces, and saves the snapshot "preset-<EXTRA>". Writes
-- LOADING before the load: Ardour 7.3 deadlocks in VST3Plugin::load_preset on
-- a .vstpreset of a JUCE VST3 (it holds the plug-in's process lock while
-- JUCE's setComponentState calls restartComponent, which takes it again;
-- fixed upstream in 2024), so the caller runs this step with a short timeout.
function steps.preset ()
	local fmt = extra
	open ()
	local proc = plugin_of ("preset-" .. fmt)
	if not proc then
		result ("load preset by name: " .. fmt, false, "no plug-in on preset-" .. fmt)
		return
	end
	local plug = proc:to_insert ():plugin (0)
	local r = plug:preset_by_label (plan.preset_name)
	if not r then
		result ("load preset by name: " .. fmt, false, "no preset named '" .. plan.preset_name .. "'")
		emit ("DONE", step)
		return
	end
	emit ("LOADING", fmt, r.uri)
	local ok = plug:load_preset (r)
	result ("load preset by name: " .. fmt, ok, r.uri)
	if ok then
		if fmt == "vst3" then
			check_values ("values after loading the preset: " .. fmt, fmt, proc, plan.preset_values)
		else
			-- Ardour 7.3 keeps its own copy of LV2 property values and does
			-- not update it from the plug-in's patch:Set messages.
			local access = parameter_access (fmt, proc)
			local shown = {}
			for _, id in ipairs (plan.parameter_ids) do
				shown[#shown + 1] = id .. "=" .. fmt_value (access[id] and access[id].get ())
			end
			note ("values shown after loading the preset: lv2", table.concat (shown, " ")
			      .. " (Ardour 7.3 does not update LV2 property controls from the plug-in)")
		end
		ARDOUR.LuaAPI.usleep (plan.settle_us)
		bounce ("preset", "preset-" .. fmt)
	end
	save ("preset-" .. fmt)
	emit ("DONE", step)
end

-- Opens the snapshot EXTRA (the preset file put into the session state by
-- ardour-check.sh), checks the VST3's values on preset-vst3 and bounces it.
function steps.snapshot ()
	local s = load_session (plan.session_dir, extra)
	assert (s, "could not open the snapshot " .. extra)
	local proc = plugin_of ("preset-vst3")
	if not proc then
		result ("preset file as session state: values", false, "no plug-in on preset-vst3")
	else
		check_values ("preset file as session state: values", "vst3", proc, plan.preset_values)
		ARDOUR.LuaAPI.usleep (plan.settle_us)
		bounce ("preset-file", "preset-vst3")
	end
	emit ("DONE", step)
end

-- One export (Ardour's export runs the plug-ins free-wheeling) of one
-- automation track alone; EXTRA is "<format>:<run>".
function steps.export ()
	local fmt, run = extra:match ("^(%w+):(%w+)$")
	open ()
	local keep = "auto-" .. fmt
	for t in Session:get_tracks ():iter () do
		if t:name () ~= keep then t:set_active (false, nil) end
	end
	local e = Session:simple_export ()
	e:set_folder (plan.export_dir)
	local name = fmt .. "-" .. run
	e:set_name (name)
	e:set_range (0, plan.frames)
	if not e:set_preset (plan.export_preset) then
		result ("export " .. name, false, "export preset " .. plan.export_preset .. " not found")
		return
	end
	local ok = e:run_export ()
	result ("export " .. name, ok, ok and "" or "run_export returned false")
	if ok then emit ("EXPORT", fmt, run, plan.export_dir, name) end
	emit ("DONE", step)
end

if not steps[step] then
	result ("step " .. tostring (step), false, "unknown step")
else
	local ok, err = pcall (steps[step])
	if not ok then result ("step " .. step, false, "Lua error: " .. tostring (err)) end
end
out:close ()
-- ardour7-lua closes the session and stops the engine itself.
