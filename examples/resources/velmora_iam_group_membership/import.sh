# A membership is imported by "<group_id>:<user_id>".
terraform import velmora_iam_group_membership.example g-5e6f7a8b:u-1a2b3c4d
