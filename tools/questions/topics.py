"""Level topics of the three subject databases and how their levels are grouped.

The level-selection screen labels level n of a subject with slot (offset + n - 1) of an 80-slot table;
every level file must carry exactly that topic.
"""

TOPICS = (
    # psychology, slots 0-39
    "Sensation & Perception", "Attention & Cognition", "Consciousness", "Memory", "Language",
    "Emotion & Stress", "Psychological Basis of Behavior", "Society Affects Human Behavior", "Learning",
    "Attitude & Behavior Change", "Identity Formation", "Social Thinking", "Prejudice & Discrimination",
    "Social Interactions", "Human Development", "Social Structure", "Demographics & Social Inequality",
    "Research Design", "Psychology Mixed Review 1", "Sociology Mixed Review 1", "Sensing the Environment",
    "Attention, Cognition, & Consciousness", "Making Sense of the Environment & Memory", "Emotion and Language",
    "Stress and Motivation", "Biological Basis of Behavior", "Individual Basis of Human Behavior",
    "Social Norms Affect Human Behavior", "Associative and Observational Learning",
    "Attitude and Theories of Behavior Change", "Self-Concept & Identity Information",
    "Attributing Behavior to Situations", "Social Thinking and Stereotypes", "Elements of Social Interactions",
    "Self-Presentation & Social Behavior", "Theories, Institutions, and Culture",
    "Social Inequality & Demographics", "Research Design in Social Sciences", "Mixed Review Psychology 2",
    "Sociology Mixed Review 2",
    # biology, slots 40-59
    "Mixed Review Biology", "Molecular Biology", "Cell Structures", "Biochemistry (Metabolism)",
    "Biochemistry (Organic)", "Biochemistry (Enzymes)", "Biochemistry Lab, Pop Genetics",
    "Microbiology, Immunology", "Endocrine", "Neurobiology", "Circulatory System", "GI System",
    "Musculoskeletal", "Respiratory, Renal", "Reproductive System, Embryology", "Biochemistry Mixed Review 1",
    "Biochemistry Mixed Review 2", "Physiology Mixed Review 1", "Physiology Mixed Review 2",
    "Biology Mixed Review 2",
    # physical sciences, slots 60-75 (physics 60-66, chemistry 67-75)
    "Motions and Forces", "Fluids and Solids", "Electrostatics and Circuits", "Magnetism, Light, and Optic",
    "Waves, Oscillation, and Sound", "Momentum and Nuclear Science", "Physics Mixed Review",
    "Atomic Structure", "Intermolecular Forces and Bonding", "Reactions and Stoichiometry",
    "Solutions and Phase Changes", "Equilibrium and Gases", "Thermodynamics and Kinetics", "Acids and Bases",
    "Redox Reactions", "General Chemistry Mixed Review",
    # slots 76-79 are empty
    "", "", "", "",
)
assert len(TOPICS) == 80


class Subject:
    def __init__(self, folder, name, code, database, offset, max_levels, normal_max):
        self.folder = folder          # source folder under content/questions and output folder under Common/
        self.name = name              # for tables and messages
        self.code = code              # the game's subject number, first number of "level_%d_%d.plist"
        self.database = database      # file name of the SQLite database
        self.offset = offset          # first slot of the subject in TOPICS
        self.max_levels = max_levels  # slots the subject owns
        self.normal_max = normal_max  # levels 1..normal_max are normal, the rest bonus

    def topic(self, level):
        return TOPICS[self.offset + level - 1]

    def counts(self, levels):
        """(normal, bonus) for a subject whose levels 1..levels exist."""
        normal = min(levels, self.normal_max)
        return normal, levels - normal

    def group_name(self, level):
        if self.folder == "physical":
            return "physics" if level <= self.normal_max else "chemistry"
        return "normal" if level <= self.normal_max else "bonus"


SUBJECTS = {
    s.folder: s for s in (
        # biology has only normal levels
        Subject("bio", "Biology", 2, "db_bio.sqlite", 40, 20, 20),
        # physics levels count as normal, chemistry (from level 8 on) as bonus
        Subject("physical", "Physical sciences", 3, "db_physical.sqlite", 60, 16, 7),
        # twenty normal levels, then the bonus levels
        Subject("psych", "Psychology", 1, "db_psych.sqlite", 0, 40, 20),
    )
}

# order of the generated tables
SUBJECT_ORDER = ("bio", "physical", "psych")
