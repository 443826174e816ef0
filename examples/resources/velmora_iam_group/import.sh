# A group is imported by "<id>".
terraform import velmora_iam_group.example g-5e6f7a8b
