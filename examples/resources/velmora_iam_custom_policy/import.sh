# A custom policy is imported by "<id>".
terraform import velmora_iam_custom_policy.example cp-9e0f1a2b
