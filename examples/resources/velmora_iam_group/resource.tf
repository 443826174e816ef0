resource "velmora_iam_group" "example" {
  name        = "platform-team"
  description = "Engineers who run the platform"
}
