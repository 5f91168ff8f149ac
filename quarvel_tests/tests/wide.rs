//! Options structs too wide for one generated function: above a few
//! hundred fields the derives split the parser into functions of bounded
//! size. Each wide struct here has the 300 fields `k000` to `k299` beside a
//! few fields of every kind, and a narrow twin with the same special fields
//! and only `k000`, `k150` and `k299`, read with the unsplit parser; both
//! must read every attribute alike, errors in the same order at the same
//! columns (counted from 0 in the attribute text).

use quarvel::{FromDeriveInput, FromMeta};
use quarvel_tests::{leaves, located, parse, read};

/// Calls `$mac!` with its arguments followed by the 300 names.
macro_rules! with_300_names {
    ($mac:ident { $($args:tt)* }) => {
        $mac! {
            $($args)*
            [
                k000 k001 k002 k003 k004 k005 k006 k007 k008 k009 k010 k011 k012 k013 k014
                k015 k016 k017 k018 k019 k020 k021 k022 k023 k024 k025 k026 k027 k028 k029
                k030 k031 k032 k033 k034 k035 k036 k037 k038 k039 k040 k041 k042 k043 k044
                k045 k046 k047 k048 k049 k050 k051 k052 k053 k054 k055 k056 k057 k058 k059
                k060 k061 k062 k063 k064 k065 k066 k067 k068 k069 k070 k071 k072 k073 k074
                k075 k076 k077 k078 k079 k080 k081 k082 k083 k084 k085 k086 k087 k088 k089
                k090 k091 k092 k093 k094 k095 k096 k097 k098 k099 k100 k101 k102 k103 k104
                k105 k106 k107 k108 k109 k110 k111 k112 k113 k114 k115 k116 k117 k118 k119
                k120 k121 k122 k123 k124 k125 k126 k127 k128 k129 k130 k131 k132 k133 k134
                k135 k136 k137 k138 k139 k140 k141 k142 k143 k144 k145 k146 k147 k148 k149
                k150 k151 k152 k153 k154 k155 k156 k157 k158 k159 k160 k161 k162 k163 k164
                k165 k166 k167 k168 k169 k170 k171 k172 k173 k174 k175 k176 k177 k178 k179
                k180 k181 k182 k183 k184 k185 k186 k187 k188 k189 k190 k191 k192 k193 k194
                k195 k196 k197 k198 k199 k200 k201 k202 k203 k204 k205 k206 k207 k208 k209
                k210 k211 k212 k213 k214 k215 k216 k217 k218 k219 k220 k221 k222 k223 k224
                k225 k226 k227 k228 k229 k230 k231 k232 k233 k234 k235 k236 k237 k238 k239
                k240 k241 k242 k243 k244 k245 k246 k247 k248 k249 k250 k251 k252 k253 k254
                k255 k256 k257 k258 k259 k260 k261 k262 k263 k264 k265 k266 k267 k268 k269
                k270 k271 k272 k273 k274 k275 k276 k277 k278 k279 k280 k281 k282 k283 k284
                k285 k286 k287 k288 k289 k290 k291 k292 k293 k294 k295 k296 k297 k298 k299
            ]
        }
    };
}

/// A struct of the given head and fields, with a field `$name: $ty` for
/// each name in the list between `$before` and `$after`.
macro_rules! many_fields {
    ([$($head:tt)*] { $($before:tt)* } $ty:ty, { $($after:tt)* } [$($name:ident)*]) => {
        $($head)* {
            $($before)*
            $(pub $name: $ty,)*
            $($after)*
        }
    };
}

fn seven() -> u8 {
    7
}

macro_rules! options_struct {
    ($name:ident $names:tt) => {
        many_fields! {
            [#[derive(Debug, FromMeta)] pub struct $name]
            {
                name: String,
                #[quarvel(multiple)]
                tag: Vec<String>,
                #[quarvel(skip)]
                hidden: u8,
            }
            Option<u32>,
            {
                #[quarvel(rename = "n", default = "seven")]
                count: u8,
                last: u16,
                #[quarvel(default)]
                verbose: bool,
            }
            $names
        }
    };
}

with_300_names!(options_struct { Wide });
options_struct!(Narrow [k000 k150 k299]);

macro_rules! specials {
    ($v:expr) => {{
        let v = $v;
        (
            v.name, v.tag, v.hidden, v.count, v.last, v.verbose, v.k000, v.k150, v.k299,
        )
    }};
}

#[test]
fn a_wide_struct_reads_as_its_narrow_twin() {
    let cases = [
        // Values in the first, a middle and the last chunk.
        "o(name = \"x\", last = 2, k000 = 1, k150 = 2, k299 = 3, tag = \"a\", tag = \"b\", n = 4, verbose)",
        "o(last = 1, name = \"y\")",
        // A duplicate keeps the first value and is reported at the second,
        // in whichever chunk the field is.
        "o(name = \"x\", last = 1, k299 = 1, k299 = 2, name = \"z\")",
        // The first occurrence counts as seen even when it fails.
        "o(name = 1, name = \"y\", last = 1)",
        // Missing fields in field order.
        "o()",
        "o(k150 = 5)",
        // Unknown names, suggested from every chunk: `name` is in the first
        // chunk, `last` in the last; a skipped field's name is unknown.
        "o(nmae = \"x\", lsat = 1, hidden = 1, verbos)",
        // A literal, a `multiple` field's failed item located by its index,
        // a value of the wrong type, all in the order written.
        "o(\"lit\", tag = \"a\", tag = 1, tag = \"c\", k000 = \"s\", name = \"x\", last = 70000)",
    ];
    for src in cases {
        let wide = read::<Wide>(src).map(|v| specials!(v)).map_err(leaves);
        let narrow = read::<Narrow>(src).map(|v| specials!(v)).map_err(leaves);
        assert_eq!(wide, narrow, "reading `{src}`");
    }
    // The same, spelled out for a few.
    let v = read::<Wide>(cases[0]).unwrap();
    assert_eq!(
        specials!(v),
        (
            "x".to_owned(),
            vec!["a".to_owned(), "b".to_owned()],
            0,
            4,
            2,
            true,
            Some(1),
            Some(2),
            Some(3)
        )
    );
    let v = read::<Wide>("o(name = \"x\", last = 1, k123 = 9)").unwrap();
    assert_eq!((v.k122, v.k123, v.k124, v.count), (None, Some(9), None, 7));
    assert_eq!(
        read::<Wide>(cases[2]).map_err(leaves).unwrap_err(),
        ["Duplicate field `k299` @ 34", "Duplicate field `name` @ 44"]
    );
    assert_eq!(
        read::<Wide>(cases[4]).map_err(leaves).unwrap_err(),
        ["Missing field `name` @ -", "Missing field `last` @ -"]
    );
    assert_eq!(
        read::<Wide>(cases[6]).map_err(leaves).unwrap_err(),
        [
            "Unknown field: `nmae`. Did you mean `name`? @ 2",
            "Unknown field: `lsat`. Did you mean `last`? @ 14",
            "Unknown field: `hidden` @ 24",
            "Unknown field: `verbos`. Did you mean `verbose`? @ 36",
            "Missing field `name` @ -",
            "Missing field `last` @ -",
        ]
    );
    assert_eq!(
        read::<Wide>(cases[7]).map_err(leaves).unwrap_err(),
        [
            "Unexpected meta-item format `literal` @ 2",
            "Unexpected type `int` at tag[1] @ 26",
            "Unknown literal value `s` at k000 @ 47",
            "Number `70000` is out of range for `u16` at last @ 71",
        ]
    );
}

// A generic struct with a where clause, a container default that its
// fields inherit (a `multiple` one too) and a `with` path through `Self`.
with_300_names!(many_fields {
    [
        #[derive(Debug, Default, FromMeta)]
        #[quarvel(default = "Self::preset")]
        pub struct Generic<T> where T: Clone + Default + From<u8>
    ]
    {
        first: T,
        #[quarvel(multiple)]
        many: Vec<T>,
        #[quarvel(with = Self::doubled)]
        twice: u32,
    }
    Option<u32>,
    {}
});

impl<T: Clone + Default + From<u8>> Generic<T> {
    fn preset() -> Self {
        Self {
            first: T::from(1),
            many: vec![T::from(9)],
            k100: Some(100),
            ..Self::default()
        }
    }

    fn doubled(meta: &syn::Meta) -> quarvel::Result<u32> {
        u32::from_meta(meta).map(|v| v * 2)
    }
}

#[test]
fn a_wide_generic_struct_inherits_its_default() {
    let pick = |g: Generic<u8>| (g.first, g.many, g.twice, g.k000, g.k100, g.k299);
    let cases = [
        ("o()", (1, vec![9], 0, None, Some(100), None)),
        (
            "o(k000 = 1, twice = 4, k299 = 3)",
            (1, vec![9], 8, Some(1), Some(100), Some(3)),
        ),
        (
            "o(first = 3, many = 5, many = 6, k100 = 2)",
            (3, vec![5, 6], 0, None, Some(2), None),
        ),
    ];
    for (src, want) in cases {
        assert_eq!(
            read::<Generic<u8>>(src).map(pick).unwrap(),
            want,
            "reading `{src}`"
        );
    }
    assert_eq!(
        read::<Generic<u8>>("o(twice = \"x\", many = 1, many = \"y\")")
            .map_err(leaves)
            .unwrap_err(),
        [
            "Unknown literal value `x` at twice @ 10",
            "Unknown literal value `y` at many[1] @ 32",
        ]
    );
}

#[derive(Debug, FromMeta)]
pub struct Extra {
    depth: Option<u8>,
}

// An outer derive: the item's own fields beside the options, read from
// several attributes, with a flattened struct that takes the unclaimed
// names.
macro_rules! input_struct {
    ($name:ident $names:tt) => {
        many_fields! {
            [
                #[derive(Debug, FromDeriveInput)]
                #[quarvel(attributes(wide), supports(struct_any))]
                pub struct $name
            ]
            {
                ident: syn::Ident,
                name: String,
            }
            Option<u32>,
            {
                #[quarvel(flatten)]
                extra: Extra,
            }
            $names
        }
    };
}

with_300_names!(input_struct { WideInput });
input_struct!(NarrowInput [k000 k150 k299]);

#[test]
fn a_wide_outer_derive_reads_as_its_narrow_twin() {
    let read_input = |src: &str| {
        let input = parse::<syn::DeriveInput>(src);
        let wide = WideInput::from_derive_input(&input)
            .map(|v| (v.ident.to_string(), v.name, v.k000, v.k299, v.extra.depth))
            .map_err(located);
        let narrow = NarrowInput::from_derive_input(&input)
            .map(|v| (v.ident.to_string(), v.name, v.k000, v.k299, v.extra.depth))
            .map_err(located);
        assert_eq!(wide, narrow, "reading `{src}`");
        wide
    };
    assert_eq!(
        read_input("#[wide(k299 = 1, depth = 2)]\n#[wide(name = \"x\")]\nstruct S;"),
        Ok(("S".to_owned(), "x".to_owned(), None, Some(1), Some(2)))
    );
    assert_eq!(
        read_input("#[wide(nme = \"x\", dpth = 1)]\n#[wide(k000 = 1, k000 = 2)]\nenum E {}"),
        // The unclaimed names reach the flattened struct after the loop and
        // the shape check.
        Err(vec![
            "Duplicate field `k000` @ 2:17".to_owned(),
            "Unsupported shape `enum`. Expected struct with named fields, unnamed fields, one unnamed field or no fields. @ -".to_owned(),
            "Unknown field: `nme`. Did you mean `name`? @ 1:7".to_owned(),
            "Unknown field: `dpth`. Did you mean `depth`? @ 1:18".to_owned(),
            "Missing field `name` @ -".to_owned(),
        ])
    );
}

// A struct variant of an enum read with `FromMeta`.
macro_rules! choice_enum {
    ($name:ident [$($field:ident)*]) => {
        #[derive(Debug, FromMeta)]
        #[allow(clippy::large_enum_variant)]
        pub enum $name {
            Plain,
            Wide {
                name: String,
                $($field: Option<u32>,)*
            },
        }
    };
}

with_300_names!(choice_enum { Choice });
choice_enum!(NarrowChoice [k000 k150 k299]);

#[test]
fn a_wide_variant_reads_as_its_narrow_twin() {
    let cases = [
        "o(plain)",
        "o(wide(name = \"x\", k150 = 3))",
        "o(wide(nmae = \"x\", k150 = 1, k150 = 2))",
    ];
    let describe = |c| match c {
        Choice::Plain => None,
        Choice::Wide { name, k150, .. } => Some((name, k150)),
    };
    let describe_narrow = |c| match c {
        NarrowChoice::Plain => None,
        NarrowChoice::Wide { name, k150, .. } => Some((name, k150)),
    };
    for src in cases {
        let wide = read::<Choice>(src).map(describe).map_err(leaves);
        let narrow = read::<NarrowChoice>(src)
            .map(describe_narrow)
            .map_err(leaves);
        assert_eq!(wide, narrow, "reading `{src}`");
    }
    assert_eq!(
        read::<Choice>(cases[1]).map(describe).unwrap(),
        Some(("x".to_owned(), Some(3)))
    );
    assert_eq!(
        read::<Choice>(cases[2]).map_err(leaves).unwrap_err(),
        [
            "Unknown field: `nmae`. Did you mean `name`? at wide @ 7",
            "Duplicate field `k150` at wide @ 29",
            "Missing field `name` at wide @ -",
        ]
    );
}

#[test]
fn the_wide_types_are_read_in_chunks() {
    // The functions of the split form exist, so the tests above read the
    // split form, whatever the threshold becomes.
    let _ = Wide::__from_list_slots_4;
    let _ = Generic::<u8>::__from_list_slots_4;
    let _ = WideInput::__from_derive_input_slots_4;
    let _ = Choice::__from_list_v1_slots_4;
}
